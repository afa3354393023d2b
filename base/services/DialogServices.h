#pragma once
// The choosers the data model runs, and the creation dialogs of the building
// structure. Each base answers cancel, so nothing is created or changed.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CEinheiten;
class CProElement;
class CProNodeBase;
struct CRuntimeClass;

namespace dzt {

// The choices of the surface-exchange dialog for the floor and ceiling surfaces
// of a copied floor (the dialog keeps them between uses).
struct SurfaceExchangeChoice {
    bool floorPart = false; // rewrite the floor surfaces
    CString energyClassKey; // floor surfaces: energy-rating class key, none when empty
    bool temperatureValid = false;
    CString temperatureText; // a variable reference; empty for a number
    double temperature = 0; // degrees Celsius, when no text
    CString floorUValue; // none when empty
    bool ceilingPart = false; // rewrite the ceiling surfaces
    CString ceilingUValue; // none when empty
    bool ceilingsToRoofs = false;
    CString wFormula; // a formula over W variables; none when empty
};

class DialogServices {
public:
    virtual ~DialogServices();
    // Runs the child-type chooser modally for the parent: the element it created for
    // the chosen class (owned by the caller), or null when cancelled (the base).
    virtual CProElement* chooseChild(CProElement& parent);
    // Runs the riser and distributor chooser: the chosen element's id, 0 when cancelled (the base).
    virtual DWORD chooseStrangVerteiler(BYTE mode);
    // Runs the new-construction-section dialog: true on OK with the name and number the
    // user gave, false when cancelled (the base: nothing is made).
    virtual bool runNewBauabschnittDialog(CString& name, int& number);

    // The new-floor dialog for the section; the heights come in with their defaults. True
    // on OK with the dialog's number, name and heights; the base answers cancel (false).
    virtual bool runNewFloorDialog(CProElement& section, int& number, CString& name, CEinheiten& storeyHeight,
        CEinheiten& ceilingThickness, CEinheiten& sillHeight);
    // The new-apartment dialog for the floor: true on OK with number and name; the base: false.
    virtual bool runNewApartmentDialog(CProElement& floor, int& number, CString& name);
    // The new-room dialog (the norm variant's when asked) for the apartment: the node of
    // the dialog's room after OK (owned by the caller), null when cancelled (the base).
    virtual CProNodeBase* runNewRoomDialog(CProElement& apartment, bool normVariant);
    // The surface-exchange dialog: true on OK with the choices; the base: false.
    virtual bool runSurfaceExchangeDialog(SurfaceExchangeChoice& choice);
    // Runs the new-element dialog under the parent with the default name: 1 (OK) with the
    // number and name the user gave, 2 when cancelled (the base).
    virtual int runNewElementDialog(CProElement* parent, const CString& defaultName, int& number, CString& name);
    // The component chooser under a catalogue group or root: true on OK with the chosen
    // class (null for a new group) and the name; false when cancelled (the base).
    virtual bool chooseBauteilGruppe(CProElement& parent, CRuntimeClass*& runtimeClass, CString& name);
};

} // namespace dzt
