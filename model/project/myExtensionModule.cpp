/*
 * Describes the base module's view pages, extensions, option pages and icons in constant tables
 * and walks them to register everything with the project and the services. A single heap object
 * does the work: prepareEntry enters it in the current project's lists, registerTypes performs the
 * registrations, and onProjectLoaded fills in missing variable tables. Tree image indexes obtained
 * during registration are kept in file-level variables for readers outside the module. The lists
 * hold bare pointers to the module and its item, so destroyBaseModule takes them out before it
 * deletes the object.
 */
#include "model/project/myExtensionModule.h"

#include "base/services/BuildingServices.h"
#include "base/services/HostServices.h"
#include "base/services/ServiceRecord.h"
#include "base/host/ProjectModified.h"
#include "base/locale/CLangResourceGuard.h"
#include "base/locale/Translate.h"
#include "model/element/CProElement.h"
#include "model/element/ElementCallbacks.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementTypeTable.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/project/proEleViewParam.h"

#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include <algorithm>
#include <vector>

int varsFolderTreeImage = 0;

namespace {

// prepareEntry sets the first id and registerTypes the second, so moduleId tells which of the two
// ran last.
constexpr int kBaseModuleId = 16;
constexpr int kRegisteredModuleId = 0x100A0;

// Chooses the road a row takes in registerViewPage: Page goes to the project's addViewPage, Param
// to the free addViewParam. In the table the Param rows are the ones with a second title.
enum class Registration { Page, Param };

// The view is given by class name and looked up at registration, so the table can be a
// compile-time constant and needs no view headers.
struct ViewPageRow {
    int key;
    enProType type;
    const char16_t* title;
    const char16_t* secondTitle; // null: none
    const char* viewClass;
    BYTE flag;
    Registration with;
};

// A type may have several rows and gets a page from each: PT_BAUTEIL has one for its composition
// and one for the temperature graph. A view may also serve several types, as CRaumPropView does
// for rooms and room templates.
constexpr ViewPageRow kViewPages[] = {
    { 0x10, PT_STDFLGRUPPE, u"Standardflächen", nullptr, "CStdFlaechenPage", 0, Registration::Page },
    { 0x10, PT_VARTABELLE, u"Tabelle der Variablen", nullptr, "CVarTabelleView", 0, Registration::Page },
    { 0x10, PT_VARSRAUMLISTE, u"Tabelle der Raumvorlagen", nullptr, "CRaumvorlagenTabelleView", 0, Registration::Page },
    { 0x100A0, PT_BAUTAB, u"Tabelle der Baustoffe", nullptr, "CBaustoffView", 0, Registration::Page },
    { 0x100A0, PT_BAUTEILGRUPPE, u"Tabelle der Bauteile", nullptr, "CBauteilListeView", 0, Registration::Page },
    { 0x100A0, PT_BAUTEIL, u"Zusammengesetztes Bauteil", u"Zusammensetzung", "CBauteilView", 1, Registration::Param },
    { 0x100A0, PT_BAUTEILBV, u"Zusammengesetztes Bauteil", u"Zusammensetzung", "CBauteilView", 1, Registration::Param },
    { 0x100A0, PT_BAUTEIL, u"Temperaturverlauf", u"Temperaturverlauf", "CTempGraphView", 1, Registration::Param },
    { 0x100A0, PT_BAUTEILBV, u"Temperaturverlauf", u"Temperaturverlauf", "CTempGraphView", 1, Registration::Param },
    { 0x100A0, PT_BAUTEILFV, u"Fenster", nullptr, "CBauteilViewVF", 1, Registration::Page },
    { 0x10, PT_BAUABSCHNITT, u"Allgemeine Bauabschnittsdaten", nullptr, "CBauabView", 0, Registration::Page },
    { 0x10, PT_GESCHOSS, u"Allgemeine Geschossdaten", nullptr, "CGeschView", 0, Registration::Page },
    { 0x10, PT_WOHNUNG, u"Allgemeine Wohnungsdaten", nullptr, "CWohnView", 0, Registration::Page },
    { 0x10, PT_RAUM, u"Allgemeine Raumdaten", nullptr, "CRaumPropView", 0, Registration::Page },
    { 0x10, PT_RAUMVORLAGE, u"Allgemeine Raumdaten", nullptr, "CRaumPropView", 0, Registration::Page },
    { 0x10, PT_PROJEKT, u"Gebäudedaten", u"Gebäudedaten", "CAllgDatenView", 0, Registration::Param },
    { 0x20, static_cast<enProType>(6000), u"Gebäudedaten", u"Gebäudedaten", "CAllgDatenView", 0, Registration::Param },
    { 0x10, PT_PRJDATR, u"Projektdaten und Bemerkungen", u"Projektdaten", "CProjDatenView", 0, Registration::Param },
    { 0x10, PT_PRJDATA, u"Projektadresse", u"Projektadr.", "CProjAdresseView", 0, Registration::Param },
    { 0x10, PT_STRANG, u"Strang", nullptr, "CStrangView", 0, Registration::Page },
    { 0x10, PT_FBHVERTEILER, u"Verteiler", nullptr, "CVerteilerView", 0, Registration::Page },
    { 0x10, PT_HOST_VERTEILER, u"Verteiler", nullptr, "CVerteilerView", 0, Registration::Page },
};

// Extensions are named like the views, by class name. An element type may repeat, as PT_PROJEKT
// does with three extensions.
struct ExtensionRow {
    enProType type;
    const char* extensionClass;
};

constexpr ExtensionRow kExtensions[] = {
    { PT_PROJEKT, "CAllgProdaten" },
    { PT_PROJEKT, "CBaustoffListe" },
    { PT_PROJEKT, "CBauteilListe" },
    { PT_BAUTEIL, "CElexBauteil" },
};

// Registered with the project in this order.
constexpr const char* kOptionPages[] = {
    "COptAllgemeinPage",
    "COptOptionenPage",
    "COptCADAllgemeinPage",
    "COptCADBeschrifterPage",
};

// The host's bitmaps, in the order of the image fields they fill.
constexpr UINT kTreeBitmaps[] = { 141, 4760, 148, 151, 154 };

// Hidden by registerTypes in snip mode. The names must match view classes used in kViewPages,
// since hiding goes by class and not by element type.
constexpr const char* kNormVariantHiddenViews[] = { "CBauabView", "CGeschView", "CWohnView", "CRaumPropView" };

struct IconRow {
    int type;
    int index;
};

// Searched from the top by getIconIndex. A type without a row, such as 6, gets index 0.
constexpr IconRow kIcons[] = {
    { 2, 10 },
    { 3, 12 },
    { 4, 14 },
    { 5, 16 },
    { 7, 20 },
    { 8, 22 },
    { 9, 24 },
    { 10, 26 },
    { 5000, 28 },
    { 5001, 30 },
    { 4514, 32 },
};

// The letter is both what onProjectLoaded looks for and what goes into the new table's attributes;
// the name is a translation key, resolved when the table is made.
struct DefaultTable {
    const char16_t* letter;
    const char16_t* nameKey;
};

constexpr DefaultTable kDefaultTables[] = {
    { u"P", u"Psi-Werte" },
    { u"R", u"R-Werte" },
};

// All zero until registerTypes has run, and again after resetBaseModuleForTests.
dzt::model::BaseTreeImages g_treeImages;

CString translated(LPCTSTR key)
{
    return CString(translateTextW(key));
}

// Titles are translated here and stored as text, so they keep the language in force at
// registration.
void registerViewPage(const ViewPageRow& row)
{
    proEleViewParam page;
    page.key = row.key;
    page.elementType = row.type;
    page.typeValue = 0;
    page.title = translated(row.title);
    if (row.secondTitle)
        page.secondTitle = translated(row.secondTitle);
    page.viewClass = dzt::model::moduleRuntimeClass(row.viewClass);
    page.firstFlag = row.flag;
    if (row.with == Registration::Page)
        getCurrentProjekt()->addViewPage(&page);
    else
        addViewParam(&page, false);
}

// Kind 2: the host's notice; without the option the general-data pages stay hidden.
void hideGeneralDataPages(CProElement*, DWORD)
{
    // Acts only while the bit is clear; once it is set, this callback changes nothing and does not
    // show the view again.
    if ((getCurrentProjekt()->optionByte() & 4) == 0)
        getCurrentProjekt()->setViewParamVisible(dzt::model::moduleRuntimeClass("CAllgDatenView"), FALSE);
}

// The values gather in the codec's shared state between attValueBegin and takeValue, so one
// attribute must be finished before the next begins. For "P", ProEl receives 0, -1, "P" and the
// translated "Psi-Werte", and GD receives "P", "P", "0" and "99". The caller owns the node.
CProNodeBase* defaultTableNode(const DefaultTable& table)
{
    auto* node = new CProNodeBase(u"VarTabelle");
    attValueBegin();
    attValueAddInt(0);
    attValueAddInt(-1);
    attValueAddText(table.letter);
    attValueAddText(translated(table.nameKey));
    node->addAttribute(u"ProEl", u"")->takeValue();
    attValueBegin();
    attValueAddText(table.letter);
    attValueAddText(table.letter);
    attValueAddText(u"0");
    attValueAddText(u"99");
    node->addAttribute(u"GD", u"")->takeValue();
    return node;
}

// Owned here: constructBaseModule makes the object and destroyBaseModule deletes it. Null means
// there is no module.
myExtensionModule* g_module = nullptr;

} // namespace

myExtensionModule::myExtensionModule() = default;

myExtensionModule::~myExtensionModule() = default;

void myExtensionModule::onProjectReset() { }

bool myExtensionModule::calculate()
{
    return true;
}

void myExtensionModule::registerPrintTopics() { }

void myExtensionModule::registerTypes()
{
    // Lives to the end of the function, so all translations below are made while it is in force.
    CLangResourceGuard guard;
    for (const auto& row : kExtensions)
        dzt::buildingServices().registerElementExtension(row.type, dzt::model::moduleRuntimeClass(row.extensionClass));

    // Cleared on each run, so a repeated registration starts from the same values.
    reservedValue = 0;
    for (BYTE& option : optionBytes)
        option = 0;

    for (const auto& row : kViewPages)
        registerViewPage(row);

    // Replaces the title prepareEntry gave, which has no hyphens. The id changes on the module
    // alone; moduleItem.moduleId stays as it was.
    moduleItem.title = translated(u"-Allgemein-");
    moduleItem.secondTitle = translated(u"Allgemein");
    moduleId = kRegisteredModuleId;

    // The rows come from baseTypeRegistrations(), so a new base type is added there and needs no
    // change here.
    for (const auto& row : dzt::model::baseTypeRegistrations())
        registerChildType(row.parent, row.type, dzt::model::moduleRuntimeClass(row.className), row.tag,
            CString(translateTextW(row.displayKey)), row.movable);

    int images[std::size(kTreeBitmaps)];
    for (std::size_t i = 0; i < std::size(kTreeBitmaps); ++i)
        images[i] = dzt::hostServices().addHostTreeBitmap(kTreeBitmaps[i]);
    // Filled by position, so the bitmap list and the struct's fields must keep the same order: the
    // third bitmap, 148, gives the variables index, which the next line copies for the host.
    g_treeImages = { images[0], images[1], images[2], images[3], images[4] };
    varsFolderTreeImage = g_treeImages.variables;

    CProjekt* project = getCurrentProjekt();
    for (const char* page : kOptionPages)
        project->registerOptionPage(dzt::model::moduleRuntimeClass(page), true);

    // Once, however often the registration runs.
    removeElementCallback(2, &hideGeneralDataPages);
    // Adding relies on the removal just before it; without that, a second registration would enter
    // the callback again.
    addElementCallback(2, &hideGeneralDataPages);

    // Uses the same class lookup as registerViewPage, so the class asked for here is the one the
    // pages were registered with.
    if (isSnipMode()) {
        for (const char* view : kNormVariantHiddenViews)
            project->setViewParamVisible(dzt::model::moduleRuntimeClass(view), FALSE);
    }
}

void myExtensionModule::reserved4(DWORD_PTR, DWORD_PTR) { }

void myExtensionModule::onProjectLoaded()
{
    auto& services = dzt::buildingServices();
    CProElement* folder = services.variableTableFolder(getCurrentProjekt()->getVarsTreeItem());
    // Without the folder there is nowhere to put them.
    if (!folder)
        return;
    for (const auto& table : kDefaultTables) {
        // A table already in the folder is kept with its contents, so loading a project that has
        // both tables adds nothing.
        if (services.hasVariableTable(folder, table.letter))
            continue;
        // Deleted at the end of each pass; createVariableTable gets a borrowed pointer.
        std::unique_ptr<CProNodeBase> node(defaultTableNode(table));
        CProElement* created = services.createVariableTable(node.get());
        // addChild gives back the element it was passed when the folder accepts it. Any other
        // result leaves ownership here.
        if (created && folder->addChild(created, CProElement::kInsert, -1) != created)
            delete created; // refused by the folder: it belongs to no one
    }
}

bool myExtensionModule::reserved7(DWORD_PTR, DWORD_PTR)
{
    return true;
}

bool myExtensionModule::reserved8(DWORD_PTR, DWORD_PTR)
{
    return true;
}

bool myExtensionModule::reserved9(DWORD_PTR, DWORD_PTR)
{
    return true;
}

// Compares the type as a plain number, as the table also holds types written without an enum name.
int myExtensionModule::getIconIndex(enProType type)
{
    for (const auto& row : kIcons) {
        if (row.type == type)
            return row.index;
    }
    return 0;
}

void myExtensionModule::reserved13(DWORD_PTR) { }

void myExtensionModule::reserved14(DWORD_PTR, DWORD_PTR) { }

bool myExtensionModule::reserved15(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    return true;
}

bool myExtensionModule::reserved16(DWORD_PTR, DWORD_PTR)
{
    return true;
}

// The fields are written on each call, so the item follows the current project's root element and
// the current language, while the list entries are added once.
void myExtensionModule::prepareEntry()
{
    CProjekt* project = getCurrentProjekt();
    moduleItem.moduleId = kBaseModuleId;
    moduleItem.owner = this;
    moduleItem.title = translated(u"Allgemein");
    moduleItem.secondTitle = translated(u"Allgemein");
    moduleItem.enabled = 1;
    moduleItem.rootElement = project->getProjTreeItem();
    auto& modules = project->extensionModules();
    // The search compares addresses, so it finds this very object and not another module of the
    // same kind.
    if (std::find(modules.begin(), modules.end(), this) == modules.end())
        modules.push_back(this);
    auto& items = project->moduleItems();
    // The list gets the address of a member, which ends with the module; destroyBaseModule
    // therefore has to remove it.
    if (std::find(items.begin(), items.end(), &moduleItem) == items.end())
        items.push_back(&moduleItem);
    moduleId = kBaseModuleId;
}

namespace dzt::model {

const BaseTreeImages& baseTreeImages()
{
    return g_treeImages;
}

myExtensionModule& baseModule()
{
    // The start-up record normally makes the module; this covers a caller that comes earlier or
    // after a reset.
    if (!g_module)
        constructBaseModule();
    return *g_module;
}

void constructBaseModule()
{
    // Does nothing when the module exists, so the start-up list and baseModule() may both call it
    // in either order.
    if (!g_module)
        g_module = new myExtensionModule;
}

void destroyBaseModule()
{
    if (!g_module)
        return;
    // The project never keeps a module that is gone.
    if (projektExists()) {
        CProjekt* project = getCurrentProjekt();
        // Must come before the delete, as the next line still needs the module to form the address
        // of its item.
        std::erase(project->extensionModules(), g_module);
        std::erase(project->moduleItems(), &g_module->moduleItem);
    }
    delete g_module;
    // Lets baseModuleExists() report false and the next baseModule() call make a new object.
    g_module = nullptr;
}

bool baseModuleExists()
{
    return g_module != nullptr;
}

// Makes no new module itself; that happens on the next use. The image indexes return to 0 and stay
// there until registerTypes runs again.
void resetBaseModuleForTests()
{
    destroyBaseModule();
    g_treeImages = {};
    varsFolderTreeImage = 0;
}

} // namespace dzt::model

// Unlike a function-local static, the module has separate functions for making and destroying it,
// so the start-up list controls both moments.
constinit const dzt::StateRegistration kLibraryModuleState { "library module", &dzt::model::constructBaseModule, &dzt::model::destroyBaseModule, &dzt::model::resetBaseModuleForTests };
