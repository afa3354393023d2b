#pragma once
// The one record of what a layer needs of the layers above it, grouped by the
// layer that provides each service. The library's entry installs the
// implementations at start-up; the test fixture installs the same set before
// every test and doubles on top. An empty slot answers with the group's base
// class, whose operations do nothing and keep or report what they cannot
// take (see each group's header).
//
//     dzt::services().cad = &myCadMaps;     // installing
//     dzt::cadServices().clearDwgHdlMaps(); // using

class IHostProject;

namespace dzt {

class TreeUiServices;
class BuildingServices;
class DialogServices;
class CadServices;
class FormulaServices;
class MaterialServices;
class PrintServices;
class HostServices;
class OutputPaneNames;
class UndoServices;

struct ServiceRecord {
    // views/ and ui/: the workbench tree and the host's tree requests.
    TreeUiServices* treeUi = nullptr;
    // elements/: building and master-data classes, variable tables, the check pass.
    BuildingServices* elements = nullptr;
    // dialogs/: the choosers.
    DialogServices* dialogs = nullptr;
    // cad/: handle maps per drawing and the room import's bookkeeping.
    CadServices* cad = nullptr;
    // model/formula and the unit values: number texts and formula errors.
    FormulaServices* formulas = nullptr;
    // The material library: codec entries and accessory lists.
    MaterialServices* materials = nullptr;
    // output/: print topics.
    PrintServices* print = nullptr;
    // The host and the platform: fonts, host bitmaps, region maps, window objects.
    HostServices* host = nullptr;
    // model/project: the open project as the host requests see it (it installs itself).
    IHostProject* project = nullptr;
    // model/: element and module names for the output pane's entries.
    OutputPaneNames* outputNames = nullptr;
    // model/project: the undo snapshots.
    UndoServices* undo = nullptr;
};

// The installed record.
ServiceRecord& services();
// Empties every slot.
void clearServices();

// Each group's installed object, or its base class when the slot is empty.
TreeUiServices& treeUiServices();
BuildingServices& buildingServices();
DialogServices& dialogServices();
CadServices& cadServices();
FormulaServices& formulaServices();
MaterialServices& materialServices();
PrintServices& printServices();
HostServices& hostServices();
OutputPaneNames& outputPaneNames();
UndoServices& undoServices();

} // namespace dzt
