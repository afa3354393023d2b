/*
 * Keeps the one project: its texts and defaults, the list of buildings it owns, the master-data
 * and trade folders, the registered view pages, option pages and modules. getCurrentProjekt builds
 * the object in static storage on the first call, and destroyProjekt ends it. resetProjekt empties
 * it for the next project and also serves the destructor and clearChildren, so its order of steps
 * matters to all three. getFirstGebaeude creates a missing building, and the walks over sections,
 * floors, apartments and rooms start there, so even a count can create one.
 */
#include "model/project/CProjekt.h"

#include "base/host/CHostState.h"
#include "base/host/CadLink.h"
#include "base/host/HostRequests.h"
#include "base/host/ProjectModified.h"
#include "base/locale/ProgramFolders.h"
#include "base/locale/Translate.h"
#include "base/region/CRegionManager.h"
#include "model/element/ChildPositions.h"
#include "model/element/CProElex.h"
#include "base/services/BuildingServices.h"
#include "base/services/CadServices.h"
#include "base/services/DialogServices.h"
#include "base/services/MaterialServices.h"
#include "base/services/PrintServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/ElementExtension.h"
#include "model/element/ElementNaming.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CCadSettings.h"
#include "model/project/CZtExtensionModule.h"
#include "model/project/CZtModuleItem.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/IProjectDocument.h"
#include "model/element/PartnerList.h"
#include "model/project/ProjectStringTable.h"
#include "model/project/VariableRegistry.h"
#include "model/project/proEleViewParam.h"
#include "model/pronode/AttValueCodec.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Path.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <new>
#include <optional>


IMPLEMENT_DYNAMIC(CProjekt, CObject)

IProjectDocument::~IProjectDocument() = default;
// These are the answers of a document that adds nothing: leaving is allowed, so restoreProjekt
// goes on, while PromptSaveFileName answers false, which saveBackupAs takes as a cancel.
bool IProjectDocument::SaveModified()
{
    return true;
}
void IProjectDocument::SetPathName(LPCTSTR, bool) { }
bool IProjectDocument::PromptSaveFileName(CString&)
{
    return false;
}

namespace {

constexpr UINT kViewTitleChanged = 0x4DE; // WM_USER + 222

using dzt::model::indexOfPosition;
using dzt::model::positionOfIndex;

// A registration copy: the identifying and descriptive fields, no links.
proEleViewParam* copyViewParam(const proEleViewParam& from, bool withSharedCurrent)
{
    auto* copy = new proEleViewParam;
    copy->key = from.key;
    copy->elementType = from.elementType;
    copy->typeValue = from.typeValue;
    copy->title = from.title;
    copy->secondTitle = from.secondTitle;
    copy->viewClass = from.viewClass;
    copy->firstFlag = from.firstFlag;
    copy->secondFlag = from.secondFlag;
    // Only addViewParam asks for this pointer; hidden, pages, variants and the current choices are
    // not copied at all, so a caller that needs them sets them itself.
    if (withSharedCurrent)
        copy->sharedCurrent = from.sharedCurrent;
    return copy;
}

// One level is enough, because pages and variants come from copyViewParam without lists of their
// own. currentPage and defaultVariant point into these lists and must not be deleted as well.
void deleteDescriptor(proEleViewParam* descriptor)
{
    for (proEleViewParam* page : descriptor->pages)
        delete page;
    for (proEleViewParam* variant : descriptor->variants)
        delete variant;
    delete descriptor;
}

} // namespace

void CProjektAddress::clear()
{
    for (CString& field : fields)
        field.Empty();
}

// --- construction and destruction ---

CProjekt::CProjekt()
    : CProElement(PT_PROJEKT)
    , m_cadSettings(std::make_unique<CCadSettings>())
{
    m_id = kUnregisteredId;
    m_cadSettings->metric = 1;
    m_cadSettings->option = 0;
    // The host-facing code asks the project through its narrow interface; a stand-in a
    // test installed keeps its place.
    if (!dzt::host::currentHostProject())
        dzt::host::setCurrentHostProject(this);
    // Its own general data were made with its extensions, before it could take them.
    m_generalData = getElex(u"AllgProdaten");
}

// The lists of registered pages, modules and host elements are emptied before resetProjekt, so its
// steps for them find nothing and call no module or host element during the teardown. The pointers
// are dropped, not deleted.
CProjekt::~CProjekt()
{
    m_optionPages.clear();
    m_moduleItems.clear();
    m_extensionModules.clear();
    m_topElements.clear();
    resetProjekt();
    m_autoSaveList.reset();
    m_projdatenRoot.reset();
    deleteViewPages();
    m_cadSettings.reset();
    if (dzt::host::currentHostProject() == this)
        dzt::host::setCurrentHostProject(nullptr);
}

// resetProjekt does not call this: the registered views stay for the next project.
void CProjekt::deleteViewPages()
{
    for (proEleViewParam* descriptor : m_viewPages)
        deleteDescriptor(descriptor);
    m_viewPages.clear();
}

// --- the reset ---

void CProjekt::resetProjekt()
{
    // 1. Texts of the project data; the project date stays.
    projectNumber.Empty();
    projectKey.Empty();
    projectRemark.Empty();
    for (CProjektAddress& address : addresses)
        address.clear();
    // 2. Defaults of the building structure.
    defaultStoreyHeight = 2.8;
    defaultCeilingThickness = 0.2;
    firstSectionValue = 0;
    // 3. Project variables.
    dzt::model::VariableRegistry::instance().clear();
    // 4. Buildings, each leaving the head of the list before it goes.
    while (!m_buildings.empty()) {
        // Already gone from the list, the building is not found by code its destructor runs. If
        // such code creates a new first building, the loop condition catches that one too.
        CProElement* building = m_buildings.front();
        m_buildings.erase(m_buildings.begin());
        delete building;
    }
    // 5. Master data, the project's own children and kept items, the codec's names.
    m_stammdatenItem.clearChildren();
    // The base method by name: the project's own clearChildren calls resetProjekt and would
    // recurse without end.
    CProElement::clearChildren();
    clearNameCache();
    // 6. The host's top elements (the list stays).
    for (CProElement* top : std::vector<CProElement*>(m_topElements))
        top->clearChildren();
    // 7. Standard room components and the level switches.
    for (CProElement* component : m_standardComponents)
        delete component;
    m_standardComponents.clear();
    apartmentFlag = 0;
    sectionFlags = 0;
    // 8. The project's extensions, made again from the registry.
    m_generalData = nullptr;
    // m_generalData points to one of these extensions and is null before they are deleted; it is
    // looked up again once the new ones are in place.
    deleteExtensions();
    const auto& registry = dzt::model::ExtensionRegistry::instance();
    const std::vector<enProType> types = registry.types();
    const std::vector<CRuntimeClass*> classes = registry.classes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] != PT_PROJEKT)
            continue;
        CObject* object = classes[i]->CreateObject();
        auto* extension = dynamic_cast<dzt::model::ElementExtension*>(object);
        if (!extension) {
            delete object;
            continue;
        }
        extension->setOwner(this);
        m_extensions.emplace_back(extension);
    }
    m_generalData = getElex(u"AllgProdaten");
    // 9. The modules.
    for (CZtExtensionModule* module : std::vector<CZtExtensionModule*>(m_extensionModules))
        module->onProjectReset();
    // The roots given to the project go with it; a building's root went with its building.
    m_strangTreeItem.clearChildren();
    // 10. The embedded roots leave the id registry.
    unregisterElementId(&m_projTreeItem);
    // These roots are members and outlive the reset, so they are signed off before the ids start
    // again. getFirstGebaeude registers m_projTreeItem anew.
    unregisterElementId(&m_strangTreeItem);
    unregisterElementId(&m_stammdatenItem);
    // 11. Ids start again; template links go.
    dzt::model::ElementIdRegistry::instance().resetForProject();
    // 12. The string table and the unique display names.
    stringTableClear();
    dzt::model::ElementNaming::instance().clearDisplayNames();
    // 13. Temporary files: deleted, and forgotten, so a later reset does not delete a
    // file of the same name that someone else made meanwhile.
    for (const CString& file : m_temporaryFiles) {
        std::error_code ignored;
        std::filesystem::remove(dzt::sys::toFsPath(file.view()), ignored);
    }
    m_temporaryFiles.clear();
    // 14. The CAD handle maps.
    dzt::cadServices().clearDwgHdlMaps();
    // 15.
    sourceDrawingId.Empty();
    m_dataVersion = 8;
    // What the last load remembered of its file.
    m_fileStrings.clear();
    m_newerFileVersion = 0;
    m_newerFilePath.Empty();
}

// For the project, clearing the children means the full reset, project texts and extensions
// included.
void CProjekt::clearChildren()
{
    resetProjekt();
}

// --- element operations ---

LPCTSTR CProjekt::getNodeName()
{
    return u"ZTPROJEKT8";
}

bool CProjekt::removeChild(CProElement*, bool)
{
    return false;
}

// Built anew from the document title on each call; the returned pointer leads into m_name and may
// change with the next one. An ending counts only with its point fourth from the end: "Haus.pro"
// gives "Haus", "Haus.a$pro" stays whole.
LPCTSTR CProjekt::getName()
{
    m_name = getDocumentTitle();
    const int length = m_name.GetLength();
    if (length >= 4 && m_name[length - 4] == u'.')
        m_name = m_name.Left(length - 4);
    return m_name;
}

POSITION CProjekt::getFirstChildPosition(enProType filter)
{
    if (filter != PT_PROJEKT && filter != PT_GEBAEUDE)
        return nullptr;
    return m_buildings.empty() ? nullptr : positionOfIndex(0);
}

CProElement* CProjekt::getNextChild(POSITION& position, enProType filter)
{
    if (!position || (filter != PT_PROJEKT && filter != PT_GEBAEUDE)) {
        position = nullptr;
        return nullptr;
    }
    const std::size_t index = indexOfPosition(position);
    if (index >= m_buildings.size()) {
        position = nullptr;
        return nullptr;
    }
    position = index + 1 < m_buildings.size() ? positionOfIndex(index + 1) : nullptr;
    return m_buildings[index];
}

bool CProjekt::isComplete()
{
    return dzt::buildingServices().isGeneralDataComplete(m_generalData);
}

// --- host-facing ---

IHostDocument* CProjekt::hostDocument()
{
    return m_document;
}

dzt::ICodecStringTable* CProjekt::stringTable()
{
    return &dzt::model::ProjectStringTable::instance();
}

void CProjekt::syncElementCad(CProElement* element)
{
    if (element)
        element->syncCadObjects();
}

void CProjekt::markElementModified(CProElement* element, int code, bool down)
{
    if (element)
        element->setModified(code, down);
}

void CProjekt::updateElementLabels(CProElement* element)
{
    if (element)
        element->updateCadLabels();
}

CString CProjekt::getDocumentTitle()
{
    return m_document ? m_document->GetTitle() : CString();
}

// Getter and setter in one: a document given replaces the stored one, null only asks, so the
// stored one cannot be cleared this way.
IProjectDocument* CProjekt::getDocument(IProjectDocument* document)
{
    if (document)
        m_document = document;
    return m_document;
}

void CProjekt::setDateToday()
{
    const std::time_t now = dzt::sys::clock().now();
    std::tm utc {};
    // tm counts months from 0 and years from 1900: day 5, month 2 and year 124 give "05.03.2024".
    // The day is taken in UTC.
    gmtime_r(&now, &utc);
    projectDate.Format(u"%02d.%02d.%d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900);
    m_dateSet = 1;
}

// --- master-data roots ---

namespace {

// Finds the root or has the building services make it on first use. After a successful addChild
// the folder owns it; a refused one is deleted here, and the caller gets null.
CProElement* masterDataRoot(CTreeItemStammd& folder, enProType type)
{
    if (CProElement* existing = folder.getChildOfType(type))
        return existing;
    CProElement* root = dzt::buildingServices().createMasterDataRoot(type);
    if (!root)
        return nullptr;
    if (folder.addChild(root, CProElement::kInsert, -1) != root) {
        delete root;
        return nullptr;
    }
    return root;
}

} // namespace

CProElement* CProjekt::getBaustoffTreeItem()
{
    return masterDataRoot(m_stammdatenItem, PT_STAMMDATEN);
}

CProElement* CProjekt::getVarsTreeItem()
{
    return masterDataRoot(m_stammdatenItem, PT_VARIABLEN);
}

CProElement* CProjekt::getBauteilTreeItem()
{
    return masterDataRoot(m_stammdatenItem, PT_BAUTEILTAB);
}

// --- registries ---

CZtModuleItem* CProjekt::getModuleItem(int moduleId)
{
    for (CZtModuleItem* item : m_moduleItems) {
        if (item && item->moduleId == moduleId)
            return item;
    }
    return nullptr;
}

void CProjekt::registerOptionPage(CRuntimeClass* pageClass, bool add)
{
    if (add) {
        if (std::find(m_optionPages.begin(), m_optionPages.end(), pageClass) == m_optionPages.end())
            m_optionPages.push_back(pageClass);
    } else {
        std::erase(m_optionPages, pageClass);
    }
}

proEleViewParam* CProjekt::getFirstproEleViewParam(enProType type, int key)
{
    for (proEleViewParam* descriptor : m_viewPages) {
        if (descriptor->elementType == type && descriptor->key == key)
            return descriptor;
    }
    return nullptr;
}

namespace {

// Inserts before the first descriptor with a greater key, or at the end.
void insertSorted(std::vector<proEleViewParam*>& pages, proEleViewParam* descriptor)
{
    // Strictly greater, so equal keys stay in order of registration: 20 put into 10, 20, 30 lands
    // before 30.
    auto at = std::find_if(
        pages.begin(), pages.end(), [descriptor](proEleViewParam* p) { return p->key > descriptor->key; });
    pages.insert(at, descriptor);
}

} // namespace

// Stores copies, so the given page stays with the caller. The first registration of a type and key
// is a plain descriptor; the second turns it into a group whose first page is a copy of the
// descriptor itself, and the third only appends. Three registrations A, B and C thus give one
// descriptor with the pages A, B and C and A as the current page.
void CProjekt::addViewPage(proEleViewParam* page)
{
    if (!page)
        return;
    if (proEleViewParam* found = getFirstproEleViewParam(page->elementType, page->key)) {
        if (found->pages.empty()) {
            proEleViewParam* first = copyViewParam(*found, false);
            // copyViewParam leaves hidden out, so a view hidden before the group arose would show
            // up again without this line.
            first->hidden = found->hidden;
            found->pages.push_back(first);
            found->currentPage = first;
        }
        found->pages.push_back(copyViewParam(*page, false));
        return;
    }
    insertSorted(m_viewPages, copyViewParam(*page, false));
}

void addViewParam(proEleViewParam* page, bool makeCurrent)
{
    if (!page)
        return;
    CProjekt* project = getCurrentProjekt();
    proEleViewParam* entry = project->getFirstproEleViewParam(page->elementType, page->key);
    proEleViewParam* variant = copyViewParam(*page, true);
    if (!entry) {
        entry = copyViewParam(*page, true);
        // The entry only gathers its variants and names no class, so setViewParamVisible, asked
        // for a given class, does not stop at it and goes on to the variants.
        entry->viewClass = nullptr;
        entry->variants.push_back(variant);
        if (makeCurrent)
            entry->defaultVariant = variant;
        insertSorted(project->viewPages(), entry);
        return;
    }
    entry->variants.push_back(variant);
    if (makeCurrent)
        entry->defaultVariant = variant;
}

// One class may be registered under several types and keys, so the search runs through all
// descriptors, pages and variants and does not stop at the first hit. A null title becomes an
// empty one.
void CProjekt::setViewParamTitle(CRuntimeClass* viewClass, LPCTSTR title)
{
    const CString text(title ? title : u"");
    for (proEleViewParam* descriptor : m_viewPages) {
        if (descriptor->viewClass == viewClass)
            descriptor->title = text;
        for (proEleViewParam* page : descriptor->pages) {
            if (page->viewClass == viewClass)
                page->title = text;
        }
        for (proEleViewParam* variant : descriptor->variants) {
            if (variant->viewClass == viewClass)
                variant->title = text;
        }
    }
    if (HWND mainWindow = getHostState()->hostMainWnd)
        SendMessage(mainWindow, kViewTitleChanged, 0, 0);
}

void CProjekt::setViewParamVisible(CRuntimeClass* viewClass, BOOL visible)
{
    const BYTE hidden = visible ? 0 : 1;
    for (proEleViewParam* descriptor : m_viewPages) {
        // Variants are searched only where the descriptor has another class; pages are searched in
        // both cases, as the first page repeats the descriptor's class.
        if (descriptor->viewClass == viewClass) {
            descriptor->hidden = hidden;
        } else {
            for (proEleViewParam* variant : descriptor->variants) {
                if (variant->viewClass == viewClass)
                    variant->hidden = hidden;
            }
        }
        for (proEleViewParam* page : descriptor->pages) {
            if (page->viewClass == viewClass)
                page->hidden = hidden;
        }
    }
}

void CProjekt::clearPartnerLinks()
{
    dzt::model::PartnerList::instance().clearLinks();
}

// Continues the walk that getFirstRaum began, over its stored list, and answers null at the end
// and on further calls. The list holds bare pointers, so no room may be deleted until the walk is
// over.
CProElement* CProjekt::getNextRaum()
{
    if (m_roomCursor < 0 || static_cast<std::size_t>(m_roomCursor) >= m_roomList.size())
        return nullptr;
    return m_roomList[static_cast<std::size_t>(m_roomCursor++)];
}

// --- project-level accessors ---

BYTE CProjekt::getKeepRemarkOut() const
{
    return m_keepRemarkOut;
}

BYTE CProjekt::setKeepRemarkOut(BYTE keepOut)
{
    m_keepRemarkOut = keepOut;
    return m_keepRemarkOut;
}

BYTE CProjekt::isLoading() const
{
    return loading;
}

int CProjekt::getSaveDayStamp() const
{
    return saveDayStamp;
}

void CProjekt::formatWithPrecision(CString& out, double value) const
{
    CString format;
    // The format is made in two steps: a precision of 2 first gives "%0.2f", with which 3.14159
    // becomes "3.14".
    format.Format(u"%%0.%df", m_precision);
    out.Format(format, value);
}

bool CProjekt::hasModule(int moduleId, bool enabledCheck) const
{
    for (const CZtModuleItem* item : m_moduleItems) {
        if (item && item->moduleId == moduleId && (!enabledCheck || (item->enabled & 1) != 0))
            return true;
    }
    return false;
}

POSITION CProjekt::getFirstExtensionModulePosition() const
{
    return m_extensionModules.empty() ? nullptr : positionOfIndex(0);
}

CZtExtensionModule* CProjekt::getNextExtensionModule(POSITION& position) const
{
    const std::size_t index = position ? indexOfPosition(position) : m_extensionModules.size();
    if (index >= m_extensionModules.size()) {
        position = nullptr;
        return nullptr;
    }
    position = index + 1 < m_extensionModules.size() ? positionOfIndex(index + 1) : nullptr;
    return m_extensionModules[index];
}

// Drops the pointer without deleting the module. Positions stand for indexes, so the modules
// behind it move down by one: after index 0 is removed, the old index 1 holds the module that was
// at 2.
void CProjekt::removeExtensionModuleAt(POSITION position)
{
    if (!position)
        return;
    const std::size_t index = indexOfPosition(position);
    if (index < m_extensionModules.size())
        m_extensionModules.erase(m_extensionModules.begin() + static_cast<std::ptrdiff_t>(index));
}

// Divides by the length of one unit in metres: 2.5 metres give 2500 at exponent 0, 250 at 1 and
// 2.5 at 3. A negative exponent counts as 0, because the loop does not run.
double toDrawingUnits(double metres)
{
    const CCadSettings* settings = getCurrentProjekt()->getCadSettings();
    const int exponent = settings ? settings->drawingUnitExponent : 0;
    double factor = 0.001;
    // Past 400 steps the factor is infinite already: a huge exponent costs no long loop.
    for (int i = 0; i < exponent && i < 400; ++i)
        factor *= 10;
    return metres / factor;
}

double getZeroValue(DWORD, DWORD)
{
    return 0.0;
}

// --- buildings, construction sections, rooms and the display switches ---

namespace {

constexpr int kCadResult = 5100;
constexpr enProType kHandedToBuilding = static_cast<enProType>(6005);

// The answer is a snapshot, so callers may hide, test or add children while they walk it. PT_NONE
// takes every type; a null parent gives an empty list, which spares callers the test when there is
// no building.
std::vector<CProElement*> childrenOfType(CProElement* parent, enProType type)
{
    std::vector<CProElement*> found;
    if (!parent)
        return found;
    for (const auto& child : parent->children()) {
        if (child && (type == PT_NONE || child->getType() == type))
            found.push_back(child.get());
    }
    return found;
}

// A copy of the element made through its runtime class and node, or null.
CProElement* copyOfElement(CProElement* element)
{
    CRuntimeClass* runtimeClass = element->GetRuntimeClass();
    CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
    auto* copy = dynamic_cast<CProElement*>(object);
    if (!copy) {
        delete object;
        return nullptr;
    }
    copy->setProNode(element->getProNode(), false);
    return copy;
}

} // namespace

// The central access to the building and the place where it comes into being. The new one is in
// the list with its parent set before its id is registered, so code asking for the building from
// there on finds it and makes no second. Null when the services make none, which callers have to
// test.
CProElement* CProjekt::getFirstGebaeude()
{
    if (!m_buildings.empty())
        return m_buildings.front();
    registerElementId(&m_projTreeItem);
    CProElement* building = dzt::buildingServices().createBuilding();
    if (!building)
        return nullptr;
    building->setParentField(&m_projTreeItem);
    m_buildings.push_back(building);
    registerElementId(building);
    return building;
}

CProElement* getCurrentGebaeude()
{
    return getCurrentProjekt()->getFirstGebaeude();
}

CProElement* CProjekt::getProjdatenRoot()
{
    if (!m_projdatenRoot)
        m_projdatenRoot.reset(dzt::buildingServices().createProjectDataRoot(*this));
    return m_projdatenRoot.get();
}

int CProjekt::getBauabschnittCount()
{
    return static_cast<int>(childrenOfType(getFirstGebaeude(), PT_BAUABSCHNITT).size());
}

// The smallest number from 1 that is not in use, so gaps are filled: sections 1, 2 and 4 give 3.
// The loop ends because n sections can occupy no more than n numbers.
int CProjekt::getFreeBauabschnittNumber()
{
    const std::vector<CProElement*> sections = childrenOfType(getFirstGebaeude(), PT_BAUABSCHNITT);
    for (int number = 1;; ++number) {
        if (std::none_of(sections.begin(), sections.end(), [number](CProElement* s) { return s->getNumber() == number; }))
            return number;
    }
}

CProElement* CProjekt::getBauabschnitt(int number, bool create)
{
    CProElement* building = getFirstGebaeude();
    for (CProElement* section : childrenOfType(building, PT_BAUABSCHNITT)) {
        if (section->getNumber() == number)
            return section;
    }
    if (!create || !building)
        return nullptr;
    CProElement* section = createElementByType(PT_BAUABSCHNITT);
    if (!section)
        return nullptr;
    section->setName(translateTextW(u"Unbenannt"));
    section->setNumberField(number);
    if (building->addChild(section, kInsert, -1) != section) {
        delete section;
        return nullptr;
    }
    return section;
}

// Counts rooms on the path section, floor, apartment, room only; getFirstRaum accepts any type on
// the two middle levels, so the two need not agree.
int CProjekt::getRaumCount()
{
    int count = 0;
    for (CProElement* section : childrenOfType(getFirstGebaeude(), PT_BAUABSCHNITT)) {
        for (CProElement* floor : childrenOfType(section, PT_GESCHOSS)) {
            for (CProElement* apartment : childrenOfType(floor, PT_WOHNUNG))
                count += static_cast<int>(childrenOfType(apartment, PT_RAUM).size());
        }
    }
    return count;
}

CProElement* CProjekt::getFirstRaum()
{
    m_roomList.clear();
    for (CProElement* section : childrenOfType(getFirstGebaeude(), PT_BAUABSCHNITT)) {
        for (CProElement* second : childrenOfType(section, PT_NONE)) {
            for (CProElement* third : childrenOfType(second, PT_NONE)) {
                for (CProElement* room : childrenOfType(third, PT_RAUM))
                    m_roomList.push_back(room);
            }
        }
    }
    // A merge sort: a comparison that is not a strict order leaves the list in some order,
    // never reads past it.
    std::stable_sort(
        m_roomList.begin(), m_roomList.end(), [](CProElement* a, CProElement* b) { return a->compareTo(b) < 0; });
    // The first room is returned right here, so getNextRaum goes on at index 1; with no room or a
    // single one it answers null straight away.
    m_roomCursor = 1;
    return m_roomList.empty() ? nullptr : m_roomList.front();
}

bool CProjekt::isLevelUsed(enProType type)
{
    if (type == PT_BAUABSCHNITT)
        return sectionFlags != 0;
    if (type == PT_WOHNUNG)
        return apartmentFlag != 0;
    return true;
}

void CProjekt::toggleBauabschnittMode()
{
    // With two or more sections the mode stays, so this switch never hides several of them.
    if (getBauabschnittCount() >= 2)
        return;
    // Only bit 0 decides, and the result is 0 or 1: a value of 2 becomes 1, a 3 becomes 0.
    sectionFlags = (sectionFlags & 1) ? 0 : 1;
    for (CProElement* section : childrenOfType(getFirstGebaeude(), PT_BAUABSCHNITT))
        section->hideInTree(sectionFlags == 0);
}

// Changes no flag; it applies apartmentFlag to the tree, so it has to be called after the flag is
// set.
void CProjekt::updateWohnungDisplay()
{
    for (CProElement* section : childrenOfType(getFirstGebaeude(), PT_BAUABSCHNITT)) {
        for (CProElement* floor : childrenOfType(section, PT_GESCHOSS)) {
            for (CProElement* apartment : childrenOfType(floor, PT_WOHNUNG))
                apartment->hideInTree(apartmentFlag == 0);
        }
    }
}

// The registry entry serves the project again on every reset. The project and the first building
// may exist already, so they get the extension at once, unless one of the same class is there. For
// the building type this can create the building.
void CProjekt::registerElementExtension(enProType type, CRuntimeClass* runtimeClass)
{
    dzt::model::ExtensionRegistry::instance().add(type, runtimeClass);
    if (!runtimeClass || (type != PT_PROJEKT && type != PT_GEBAEUDE))
        return;
    CProElement* owner = type == PT_PROJEKT ? this : getFirstGebaeude();
    if (!owner)
        return;
    for (const auto& extension : owner->extensions()) {
        if (extension && extension->GetRuntimeClass() == runtimeClass)
            return;
    }
    CObject* object = runtimeClass->CreateObject();
    auto* extension = dynamic_cast<dzt::model::ElementExtension*>(object);
    if (!extension) {
        delete object; // a class not built yet, or one that is no extension
        return;
    }
    if (owner == this) {
        extension->setOwner(this);
        m_extensions.emplace_back(extension);
    } else {
        owner->addExtension(std::unique_ptr<dzt::model::ElementExtension>(extension));
    }
}

CProElement* CProjekt::addChild(CProElement* child, int mode, int position)
{
    if (!child)
        return nullptr;
    const enProType type = child->getType();
    if (type == kHandedToBuilding) {
        CProElement* building = getFirstGebaeude();
        return building ? building->addChild(child, mode, position) : nullptr;
    }
    // Mode 1 adds a copy and leaves the given element with its caller; other modes make nothing here.
    const bool adopting = mode == kInsert || mode == kClone;
    switch (type) {
    case PT_GEBAEUDE: {
        if (!adopting)
            return nullptr;
        CProElement* building = mode == kClone ? copyOfElement(child) : child;
        if (!building)
            return nullptr;
        // A building already in the list is answered as it is and not entered twice, which would
        // make resetProjekt delete it twice.
        if (std::find(m_buildings.begin(), m_buildings.end(), building) == m_buildings.end()) {
            // The former parent gives the building up without deleting it, and before the parent
            // field is overwritten; otherwise two owners would hold it.
            if (CProElement* parent = building->getParent(); parent && parent != &m_projTreeItem)
                parent->removeChild(building, false);
            building->setParentField(&m_projTreeItem);
            m_buildings.push_back(building);
        }
        return building;
    }
    case PT_ROOTWARM:
        if (mode == kInsert)
            m_strangTreeItem.addChild(child, kInsert, -1);
        return child;
    case PT_BAUABSCHNITT:
        if (!adopting)
            return nullptr;
        // Appended behind every child of the root.
        return m_projTreeItem.CProElement::addChild(child, mode, m_projTreeItem.getChildCount());
    default:
        // The project's own children (tree filters, the backup list) as the base keeps them.
        return CProElement::addChild(child, mode, position);
    }
}

namespace {

// The building's roots through the folder's enumeration, then the roots given to the project
// (the folder's own list), which the enumeration does not walk.
std::vector<CProElement*> tradeRootsOf(CProjekt& project)
{
    CStrangTreeItem* folder = project.getStrangTreeItem();
    std::vector<CProElement*> roots = folder->enumerateRoots();
    for (CProElement* root : childrenOfType(folder, PT_NONE)) {
        if (std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(root);
    }
    return roots;
}

// Runs the pass on the first building's sections and the trade-roots folder's children
// inside the CAD bracket.
int runCadPass(CProjekt& project, int (CProElement::*pass)())
{
    namespace cad = dzt::host::cad;
    if (hostHasProductFlags(0, 1) == 0)
        return 0;
    // From here on every way out goes through endInteraction, even when the bracket did not open.
    // A return added in between has to call it too.
    DorCadInteraction bracket {};
    cad::beginInteraction(&bracket, 1, 1);
    if (!bracket.opened) {
        cad::endInteraction(&bracket);
        return 0;
    }
    // The results of the single calls are not used; once the bracket is open the answer is
    // kCadResult, so 0 means that nothing was run.
    for (CProElement* section : childrenOfType(project.getFirstGebaeude(), PT_BAUABSCHNITT))
        (section->*pass)();
    for (CProElement* root : tradeRootsOf(project))
        (root->*pass)();
    cad::endInteraction(&bracket);
    return kCadResult;
}

} // namespace

bool CProjekt::testChildren()
{
    // Collects the answer instead of returning at the first true, so each section and root is
    // tested.
    bool any = false;
    for (CProElement* section : childrenOfType(getFirstGebaeude(), PT_BAUABSCHNITT)) {
        if (section->testChildren())
            any = true;
    }
    for (CProElement* root : tradeRootsOf(*this)) {
        if (root->testChildren())
            any = true;
    }
    return any;
}

int CProjekt::updateCadLabels()
{
    return runCadPass(*this, &CProElement::updateCadLabels);
}

int CProjekt::syncCadObjects()
{
    return runCadPass(*this, &CProElement::syncCadObjects);
}

void setTemplateLink(CProElement* element, DWORD templateId)
{
    if (!element)
        return;
    // Registered first, because the links below are stored under the element's id. An element with
    // kSeparateId is linked in one direction, any other in both.
    registerElementId(element);
    element->setTemplateId(templateId);
    addTemplateUser(element->getId(), templateId);
    if (!element->hasFlag(CProElement::kSeparateId))
        addTemplateUser(templateId, element->getId());
}

// --- the one project ---

namespace {

// Bare bytes: no constructor runs at program start and no destructor at its end; constructProjekt
// and destroyProjekt alone set the lifetime.
alignas(CProjekt) unsigned char g_storage[sizeof(CProjekt)];
bool g_constructed = false;
// Between the end of construction and the start of destruction.
bool g_ready = false;

CProjekt* storage()
{
    return std::launder(reinterpret_cast<CProjekt*>(g_storage));
}

std::optional<CString>& programName()
{
    // An unset optional means not asked yet; an empty text is a valid answer that is kept.
    static std::optional<CString> name;
    return name;
}

std::unique_ptr<dzt::IAccessoryList>& accessoryList()
{
    static std::unique_ptr<dzt::IAccessoryList> list;
    return list;
}

} // namespace

// Never null. While the constructor or destructor runs, this already or still gives the project,
// though not a complete one; projektReady tells the difference.
CProjekt* getCurrentProjekt()
{
    if (!g_constructed)
        dzt::model::constructProjekt();
    return storage();
}

namespace dzt::model {

void constructProjekt()
{
    if (g_constructed)
        return;
    // Marked first: code the constructor runs may ask for the project.
    g_constructed = true;
    new (g_storage) CProjekt();
    g_ready = true;
}

void destroyProjekt()
{
    if (!g_constructed)
        return;
    // g_constructed stays true until the destructor is done, so code it runs gets this object
    // instead of building a second one in the same storage.
    g_ready = false;
    storage()->~CProjekt();
    g_constructed = false;
}

bool projektExists()
{
    return g_constructed;
}

bool projektReady()
{
    return g_ready;
}

void resetProjektForTests()
{
    // Accessory list and program name live outside the project, so they are dropped separately;
    // the next use makes them anew.
    destroyProjekt();
    accessoryList().reset();
    programName().reset();
}

IAccessoryList* projectAccessoryList()
{
    return accessoryList().get();
}

} // namespace dzt::model

// --- free operations of the project ---

CString getProgramName()
{
    std::optional<CString>& name = programName();
    if (!name) {
        CString title;
        if (HWND mainWindow = getHostState()->hostMainWnd) {
            const int length = GetWindowTextLength(mainWindow);
            // One more than the length for the closing zero, then cut to the count actually
            // copied; the title may have changed between the two calls.
            std::u16string buffer(static_cast<std::size_t>(length) + 1, u'\0');
            const int copied = GetWindowText(mainWindow, buffer.data(), length + 1);
            buffer.resize(static_cast<std::size_t>(std::max(copied, 0)));
            title = CString(std::u16string_view(buffer));
        }
        // Kept also when empty, as with no main window yet; later calls do not ask again.
        name = title;
    }
    return *name;
}

void fillPrintHeader(dzt::IPrintHeaderTarget* target)
{
    if (!target)
        return;
    CProjekt* project = getCurrentProjekt();
    target->setValue(u"PR_NR", project->projectNumber);

    const CString& name = project->addresses[CProjekt::kProjectAddress].fields[0];
    const int lineFeed = name.Find(u'\n');
    // "Firma\r\nHaus" has the carriage return at 5 and the line feed at 6, which gives "Firma" and
    // "Haus". With a line feed in first place or none, the whole text goes to PR_1 and PR_2 is not
    // set.
    if (lineFeed >= 1) {
        // Only a carriage return in front of the line feed belongs to the line break.
        const int end = name[lineFeed - 1] == u'\r' ? lineFeed - 1 : lineFeed;
        target->setValue(u"PR_1", name.Left(end));
        target->setValue(u"PR_2", name.Mid(lineFeed + 1));
    } else {
        target->setValue(u"PR_1", name);
    }
    target->setValue(u"PROGRAM", getProgramName());

    CString logo = project->headerLogo;
    // If there is no file at the path given, the same name is looked up under PrintLayouts in the
    // user's standards folder; the project's own setting stays unchanged, as logo is a copy.
    if (!dzt::sys::fileExists(logo.view())) {
        CString folder;
        getUserStandardsFolder(folder);
        CRegionManager::getInstance()->resolveLocalizedFile(logo, folder + u"PrintLayouts\\" + project->headerLogo);
    }
    target->setValue(u"HEADLOGO", logo);
    target->setValue(u"PR_DATUM", project->projectDate);
}

int compareElements(CProElement* a, CProElement* b)
{
    return a ? a->compareTo(b) : 0;
}

CProElement* chooseStrangVerteiler(BYTE mode)
{
    const DWORD id = dzt::dialogServices().chooseStrangVerteiler(mode);
    return id ? getElementById(id) : nullptr;
}

bool openProjectAccessoryList(int& libraryId)
{
    if (dzt::materialServices().findMaterialList(u"ProjektZubehoer", libraryId) != 0)
        return false;
    std::unique_ptr<dzt::IAccessoryList>& list = accessoryList();
    // A list made here holds nothing yet, whatever id it was made with.
    bool made = false;
    if (!list) {
        list = dzt::materialServices().createAccessoryList(libraryId);
        made = list != nullptr;
    }
    // A fresh list may already carry the id asked for, and the comparison alone would then leave
    // it unloaded. A list already open for this library keeps its articles.
    if (list && (made || list->libraryId() != libraryId)) {
        list->clear();
        list->setLibraryId(libraryId);
        list->load();
    }
    return true;
}

bool addProjectAccessory(LPCTSTR modulePrefix, const void* article)
{
    CString name;
    name.Format(u"%s.ProjektZubehoer", modulePrefix ? modulePrefix : u"");
    int libraryId = 0;
    if (dzt::materialServices().findMaterialList(name, libraryId) != 0)
        return false;
    std::unique_ptr<dzt::IAccessoryList>& list = accessoryList();
    if (!list)
        list = dzt::materialServices().createAccessoryList(libraryId);
    if (!list)
        return false;
    list->addArticle(article);
    setProjektModified();
    return true;
}

double getFixedConstant(DWORD, DWORD)
{
    return 1224.0;
}

// constinit makes the entry ready before dynamic initialisation, so it can be registered whatever
// the order in which files are initialised.
constinit const dzt::StateRegistration kProjectState { "project", &dzt::model::constructProjekt, &dzt::model::destroyProjekt, &dzt::model::resetProjektForTests };
