/*
 * Keeps one process-wide record of plain pointers to service objects and lets callers reach a
 * service without asking whether one is installed. An accessor passes its slot to installedOr,
 * which answers the installed object or a static object of the group's own class. The rest defines
 * what those base classes do: mostly nothing, with null, false, zero or empty results that callers
 * must be ready for. Two groups do real work: the formula base counts errors until they are taken,
 * and the print base makes data trees that hold named values and child rows in memory. An
 * installed object must stay alive while its slot points to it.
 */
#include "base/services/ServiceRecord.h"

#include "base/services/BuildingServices.h"
#include "base/services/CadServices.h"
#include "base/services/DialogServices.h"
#include "base/services/FormulaServices.h"
#include "base/services/HostServices.h"
#include "base/services/MaterialServices.h"
#include "base/services/OutputPaneNames.h"
#include "base/services/PrintServices.h"
#include "base/services/TreeUiServices.h"
#include "base/services/UndoServices.h"

namespace dzt {

namespace {

ServiceRecord g_record;

// The base object of a group answers while its slot is empty.
template<class T> T& installedOr(T* installed)
{
    // One object per group type, built on the first call even when the slot is filled, and shared
    // by later callers. T must therefore be default-constructible and not abstract. Its state
    // survives an install: formula errors counted here stay here when another object takes the
    // slot.
    static T base;
    return installed ? *installed : base;
}

} // namespace

// Hands out the record itself, so assigning to a slot takes effect at the next accessor call. The
// project slot has no accessor with a base object behind it, so whoever reads it must allow for
// null.
ServiceRecord& services()
{
    return g_record;
}

void clearServices()
{
    // Only the pointers are dropped; the objects they referred to are not deleted.
    g_record = ServiceRecord {};
    // The slots must be empty by now, so that formulaServices() answers the base object and its
    // count goes back to 0. In the other order an installed object would be asked instead, and the
    // base would carry its old count on.
    formulaServices().takeFormulaErrorCount();
}

TreeUiServices& treeUiServices()
{
    return installedOr(g_record.treeUi);
}

BuildingServices& buildingServices()
{
    return installedOr(g_record.elements);
}

DialogServices& dialogServices()
{
    return installedOr(g_record.dialogs);
}

CadServices& cadServices()
{
    return installedOr(g_record.cad);
}

FormulaServices& formulaServices()
{
    return installedOr(g_record.formulas);
}

MaterialServices& materialServices()
{
    return installedOr(g_record.materials);
}

PrintServices& printServices()
{
    return installedOr(g_record.print);
}

HostServices& hostServices()
{
    return installedOr(g_record.host);
}

OutputPaneNames& outputPaneNames()
{
    return installedOr(g_record.outputNames);
}

UndoServices& undoServices()
{
    return installedOr(g_record.undo);
}

// --- the groups' base operations ---

ElementTree::~ElementTree() = default;
// Has a body, unlike the class's pure operations, so an implementation without expandable items
// may leave it out.
void ElementTree::expandItem(HTREEITEM, UINT) { }
TreeUiServices::~TreeUiServices() = default;
ElementTree* TreeUiServices::getTreeCtrl(CProElement&)
{
    return nullptr;
}
void TreeUiServices::deleteTreeItem(HTREEITEM) { }
void TreeUiServices::updateTreeFilter(CProElement&) { }
void TreeUiServices::updateFilterVisibility(CWBTreeCtrl*) { }
void TreeUiServices::insertElementItem(ElementTree&, CProElement&) { }

BuildingServices::~BuildingServices() = default;
void BuildingServices::createExtensions(CProElement&) { }
CProElement* BuildingServices::createBuilding()
{
    return nullptr;
}
CProElement* BuildingServices::createMasterDataRoot(enProType)
{
    return nullptr;
}
bool BuildingServices::isGeneralDataComplete(CProElex*)
{
    return false;
}
void BuildingServices::registerElementExtension(enProType, CRuntimeClass*) { }
CProElement* BuildingServices::variableTableFolder(CProElement*)
{
    return nullptr;
}
bool BuildingServices::hasVariableTable(CProElement*, LPCTSTR)
{
    return false;
}
CProElement* BuildingServices::createVariableTable(CProNodeBase*)
{
    return nullptr;
}
CProElement* BuildingServices::createProjectDataRoot(CProjekt&)
{
    return nullptr;
}
CProElement* BuildingServices::tradeRoot(CProElement*, int)
{
    return nullptr;
}

DialogServices::~DialogServices() = default;
CProElement* DialogServices::chooseChild(CProElement&)
{
    return nullptr;
}
DWORD DialogServices::chooseStrangVerteiler(BYTE)
{
    return 0;
}
bool DialogServices::runNewBauabschnittDialog(CString&, int&)
{
    return false;
}
// The reference arguments stay as the caller set them, so they hold no choice unless the answer is
// true.
bool DialogServices::runNewFloorDialog(CProElement&, int&, CString&, CEinheiten&, CEinheiten&, CEinheiten&)
{
    return false;
}
bool DialogServices::runNewApartmentDialog(CProElement&, int&, CString&)
{
    return false;
}
CProNodeBase* DialogServices::runNewRoomDialog(CProElement&, bool)
{
    return nullptr;
}
bool DialogServices::runSurfaceExchangeDialog(SurfaceExchangeChoice&)
{
    return false;
}
// Answers 2, not 0, so a caller must compare the result with a value and not test it as true or
// false.
int DialogServices::runNewElementDialog(CProElement*, const CString&, int&, CString&)
{
    return 2;
}
bool DialogServices::chooseBauteilGruppe(CProElement&, CRuntimeClass*&, CString&)
{
    return false;
}

CadServices::~CadServices() = default;
bool CadServices::setElementHandle(CadView, CProElement*, LPCTSTR, LPCTSTR, CadHandleKind)
{
    return false;
}
CProElement* CadServices::findElementByHandle(CadView, LPCTSTR, LPCTSTR, CadHandleKind)
{
    return nullptr;
}
bool CadServices::hasElementHandle(CadView, LPCTSTR, CProElement*, CadHandleKind)
{
    return false;
}
void CadServices::clearDwgHdlMaps() { }
bool CadServices::readHandleMapNode(CProNodeBase*, bool)
{
    return false;
}
void CadServices::writeHandleMapNodes(CProNodeBase&) { }
void CadServices::forgetElementHandles(CProElement*) { }
bool CadServices::isTouchedByImport(CProElement*)
{
    return false;
}
void CadServices::recordMerged(CProElement*) { }
CString CadServices::getElementDrawing3D(CProElement*, CadHandleKind)
{
    return CString();
}
CString CadServices::getElementHandle3D(LPCTSTR, CProElement*, CadHandleKind)
{
    return CString();
}
int CadServices::getElementDrawingState3D(CProElement*, CadHandleKind)
{
    return 0;
}
void CadServices::prepareCadLayersQuiet(int) { }
void CadServices::SetInsertLayerNames(LPCTSTR, LPCTSTR) { }
void CadServices::InsertElementLabel(LPCTSTR, CString&, const std::vector<CString>&, CString&, bool) { }
void CadServices::InsertElementLabelAt(
    LPCTSTR, CString&, const std::vector<CString>&, CString&, double, double, double, bool)
{
}
int CadServices::UpdateElementLabel(LPCTSTR, const std::vector<CString>&)
{
    return 0;
}

FormulaServices::~FormulaServices() = default;
ICodecNumberEvaluator* FormulaServices::numberEvaluator()
{
    return nullptr;
}
// Adds to a running total that lasts until takeFormulaErrorCount fetches it.
void FormulaServices::addFormulaErrors(int count)
{
    m_errors += count;
}
// Reading also resets: after adding 2 and then 3, the first call answers 5 and the next 0. A
// caller that needs the number twice must keep it.
int FormulaServices::takeFormulaErrorCount()
{
    const int count = m_errors;
    m_errors = 0;
    return count;
}
bool FormulaServices::getVariableByCode(double&, LPCTSTR)
{
    return false;
}
bool FormulaServices::checkVariableFormula(CString&, TCHAR)
{
    return false;
}
double FormulaServices::formulaToDouble(const CString&)
{
    return 0;
}
bool FormulaServices::hasVariableFolder()
{
    return false;
}
FormulaVariableTable* FormulaServices::findVariableTable(TCHAR)
{
    return nullptr;
}
FormulaVariableTable::~FormulaVariableTable() = default;

IAccessoryList::~IAccessoryList() = default;
MaterialServices::~MaterialServices() = default;
ICodecMaterialLibrary* MaterialServices::codecLibrary()
{
    return nullptr;
}
// The reference argument is not written, so the caller must look for -1 before using it.
int MaterialServices::findMaterialList(LPCTSTR, int&)
{
    return -1;
}
std::unique_ptr<IAccessoryList> MaterialServices::createAccessoryList(int)
{
    return nullptr;
}
void MaterialServices::deleteMaterialList(void*) { }

ModulePrintTopic::~ModulePrintTopic() = default;
IPrintHeaderTarget::~IPrintHeaderTarget() = default;
IPrintEngine::~IPrintEngine() = default;
bool IPrintEngine::onlyComponentsInUse()
{
    return false;
}

MemoryDataTree::MemoryDataTree() = default;
MemoryDataTree::~MemoryDataTree() = default;

namespace {

// Compares lower-case copies, leaving both originals as they are. A null name counts as empty and
// so matches an entry with an empty name.
bool sameNameNoCase(const CString& a, LPCTSTR b)
{
    CString lower(b ? b : u"");
    lower.MakeLower();
    CString other(a);
    other.MakeLower();
    return other == lower;
}

} // namespace

// Keeps names unique without regard to case, by a linear search before appending. A replaced entry
// keeps its place and its first spelling: setting "Title" and then "TITLE" leaves one entry called
// "Title" with the second value.
void MemoryDataTree::setValue(LPCTSTR name, LPCTSTR value)
{
    for (auto& [n, v] : m_values) {
        if (sameNameNoCase(n, name)) {
            // A null value empties the entry but does not remove it.
            v = value ? value : u"";
            return;
        }
    }
    m_values.emplace_back(CString(name ? name : u""), CString(value ? value : u""));
}

// The rows are held through unique_ptr, so the returned pointer stays valid when the vector grows.
// It ends with removeLastChild on that row, with clear, or with this tree.
IPrintDataTree* MemoryDataTree::addChild()
{
    m_rows.push_back(std::make_unique<MemoryDataTree>());
    return m_rows.back().get();
}

void MemoryDataTree::removeLastChild()
{
    // pop_back on an empty vector is undefined, hence the test.
    if (!m_rows.empty())
        m_rows.pop_back();
}

void MemoryDataTree::clear()
{
    m_rows.clear();
    m_values.clear();
}

// Null means there is no such name, while a value set as null is found as an empty text. The
// pointer leads into m_values, so it must not be kept across clear or a setValue that appends a
// name.
const CString* MemoryDataTree::value(LPCTSTR name) const
{
    for (const auto& [n, v] : m_values) {
        if (sameNameNoCase(n, name))
            return &v;
    }
    return nullptr;
}

// The caller owns the tree and must keep it alive for as long as a print engine uses it, since the
// engine does not take ownership.
std::unique_ptr<IPrintDataTree> PrintServices::createDataTree()
{
    return std::make_unique<MemoryDataTree>();
}
PrintServices::~PrintServices() = default;
std::unique_ptr<ModulePrintTopic> PrintServices::createRootPrintTopic(CZtExtensionModule&)
{
    return nullptr;
}

HostServices::~HostServices() = default;
int HostServices::addHostTreeBitmap(UINT)
{
    return 0;
}

UndoServices::~UndoServices() = default;
void UndoServices::scheduleSnapshot() { }

OutputPaneNames::~OutputPaneNames() = default;
CString OutputPaneNames::elementName(CProElement&)
{
    return {};
}
CString OutputPaneNames::elementNumber(CProElement&)
{
    return {};
}
DWORD OutputPaneNames::elementId(CProElement&)
{
    return 0;
}
bool OutputPaneNames::moduleTitle(int, bool, CString&)
{
    return false;
}

} // namespace dzt
