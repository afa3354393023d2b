#pragma once
// The open project: the root of the element tree and the owner of what
// belongs to one project without being an element of its tree. There is one
// project object for the library's life (getCurrentProjekt); opening another
// project resets it and loads into it.

#include "platform/core/StateRegistration.h"
#include "base/host/IHostProject.h"
#include "model/element/CProElement.h"
#include "model/project/CProjTreeItem.h"
#include "model/project/CStrangTreeItem.h"
#include "model/project/CTreeItemStammd.h"
#include "model/project/CztVariableValues.h"

#include <memory>
#include <vector>

class CHostCallback;
class CKessel;
class CRootGas;
class CRootTrinkwasser;
class CProAttBase;
class CProElex;
class CProNodeBase;
class CZtBauteil;
class CZtExtensionModule;
class IProjectDocument;
struct CCadSettings;
struct CZtModuleItem;
struct proEleViewParam;

namespace dzt {
class IAccessoryList;
class IPrintHeaderTarget;
} // namespace dzt

// An address: name, country code, postal code, town, street, telephone, fax,
// e-mail and a ninth text of the newer attribute form.
struct CProjektAddress {
    static constexpr int kFields = 9;
    CString fields[kFields];
    void clear();
};

class CProjekt : public CProElement, public IHostProject {
    DECLARE_DYNAMIC(CProjekt)
public:
    enum Address { kProjectAddress, kFirmAddress, kClientAddress, kArchitectAddress, kPlannerAddress, kAddressCount };

    CProjekt();
    ~CProjekt() override;

    // --- element operations ---
    LPCTSTR getNodeName() override;
    // The reset.
    void clearChildren() override;
    // Always false: the project's parts are not removed as children.
    bool removeChild(CProElement* child, bool destroy) override;
    // The host document's title without a four-character extension (empty without a document).
    LPCTSTR getName() override;
    // Iterate the building list for the filters 0 and 1; other filters give an empty position.
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;
    // True when the general project data give a ground-floor and a building area.
    bool isComplete() override;

    // --- load and save (CProjektLoadSave.cpp) ---
    void afterLoad() override;
    // The root attributes of a project file; any other name goes to the element base.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // Reads a project node (or an older address node) and deletes it.
    bool setProNode(CProNodeBase* node, bool loading) override;
    // A new project tree (owned by the caller); the texts it refers to stay in the string table.
    CProNodeBase* getProNode() override;
    bool mergeProNode(CProNodeBase* node, DWORD argument) override;
    // Parses the file and loads it; false when it cannot be read or parsed (the project
    // is left as the caller reset it).
    bool loadProjectFile(LPCTSTR path, bool asTemplate);
    // The load road; consumes the root (null runs the after-load pass alone). False only
    // for a file of an older generation, which is not read (the converter is not there yet).
    bool loadFromProNode(CProNodeBase* root, LPCTSTR documentPath, bool asTemplate);
    void recalcProjekt();
    // Replaces the file at path through a temporary file beside it; false, with the old file
    // kept and the error reported, when writing failed, or when the user refused to
    // overwrite a file of a newer data version.
    bool saveProjectFile(LPCTSTR path);
    // A new "VERSION" attribute (owned by the caller).
    CProAttBase* writeVersionAttribut();
    // The data version the file loaded last had when it was newer than this program's, else 0,
    // and the path it came from.
    int getNewerFileVersion() const { return m_newerFileVersion; }
    static constexpr int kCurrentDataVersion = 11;

    // --- what the host-facing code asks ---
    CHostCallback* hostCallback() override { return m_hostCallback; }
    void setHostCallback(CHostCallback* callback) override { m_hostCallback = callback; }
    IHostDocument* hostDocument() override;
    void clearDateSet() override { m_dateSet = 0; }
    void checkProjekt() override;
    CProElement* asElement() override { return this; }
    // Registers a copy of the page (the caller keeps its own).
    void addViewPage(proEleViewParam* page) override;
    void setViewParamVisible(CRuntimeClass* viewClass, BOOL visible) override;
    dzt::ICodecStringTable* stringTable() override;
    bool keepRemarkOut() override { return getKeepRemarkOut() != 0; }
    int getApartmentFlag() override { return apartmentFlag; }
    void syncElementCad(CProElement* element) override;
    void markElementModified(CProElement* element, int code, bool down) override;
    void updateElementLabels(CProElement* element) override;
    BYTE optionByte() override { return projectOptionByte; }

    // --- reset and accessors ---
    void resetProjekt();
    CString getDocumentTitle();
    // A non-null document replaces the stored one first; answers the current one.
    IProjectDocument* getDocument(IProjectDocument* document = nullptr);
    int getDataVersion() const { return m_dataVersion; }
    void setDataVersion(int version) { m_dataVersion = version; }
    int getPrecision() const { return m_precision; }
    void setPrecision(int precision) { m_precision = precision; }
    bool getRoomDialogVariant() const { return m_roomDialogVariant != 0; }
    void setRoomDialogVariant(bool alternative) { m_roomDialogVariant = alternative ? 1 : 0; }
    const CString& getExportFolder() const { return m_exportFolder; }
    void setExportFolder(LPCTSTR folder) { m_exportFolder = folder ? folder : u""; }
    CProjTreeItem* getProjTreeItem() { return &m_projTreeItem; }
    CStrangTreeItem* getStrangTreeItem() { return &m_strangTreeItem; }
    CTreeItemStammd* getStammdatenItem() { return &m_stammdatenItem; }
    CCadSettings* getCadSettings() { return m_cadSettings.get(); }
    void requestCheckPass() { m_anotherCheckPass = 1; }
    bool isCheckPassRequested() const { return m_anotherCheckPass != 0; }
    // Project date = today (UTC) as "dd.mm.yyyy"; marks the date as set.
    void setDateToday();
    bool isDateSet() const { return m_dateSet != 0; }
    // The master-data roots of type 4500, 4501 and 4502, made when missing (null when
    // no class for them exists).
    CProElement* getBaustoffTreeItem();
    CProElement* getVarsTreeItem();
    CProElement* getBauteilTreeItem();
    // The backup list root, made and filled with the backups of the temporary folder on the
    // first call (CAutoSavePrj.cpp); the same root after.
    CProElement* getAutoSaveList();
    CZtModuleItem* getModuleItem(int moduleId);
    // Add: appended unless listed; remove: every entry of the class goes.
    void registerOptionPage(CRuntimeClass* pageClass, bool add);
    // The first descriptor with the type and key, or null.
    proEleViewParam* getFirstproEleViewParam(enProType type, int key);
    // Every descriptor of the view class (in the array and its lists) gets the title;
    // the host's main window is told.
    void setViewParamTitle(CRuntimeClass* viewClass, LPCTSTR title);
    BYTE getKeepRemarkOut() const;
    // Answers the byte it stored.
    BYTE setKeepRemarkOut(BYTE keepOut);
    // Dissolves every partner link of the partner list and empties it.
    void clearPartnerLinks();
    // The next room of the sorted room list (filled by getFirstRaum); null at the end.
    CProElement* getNextRaum();

    // --- buildings, construction sections, rooms and the display switches ---
    // The first building; made through the building group, under the buildings root, when
    // the list is empty. Null when no building can be made.
    CProElement* getFirstGebaeude();
    // The project-data folder with its address entries, made on the first request through
    // the building group; null when it cannot be made.
    CProElement* getProjdatenRoot();
    // The first building's heat-generator root, made when missing ("Wärme-/Kälteerzeuger",
    // number 1, under the trade-roots folder) with a first riser "Unbenannt" (defined with
    // the root, elements/NetworkAccessors.cpp).
    CKessel* getKessel();
    // The first building's drinking-water and gas roots, made when missing (number 1, a fresh
    // id, a first riser "Unbenannt" number 1); defined with the classes (elements/).
    CRootTrinkwasser* getRootTrinkwasser();
    CRootGas* getRootGas();
    // The construction sections are the type-2 children of the first building.
    int getBauabschnittCount();
    // The smallest number from 1 up that no section carries.
    int getFreeBauabschnittNumber();
    // The section with the number; with create, made (by type, "Unbenannt") when missing.
    CProElement* getBauabschnitt(int number, bool create);
    // The rooms under the apartments under the floors of the sections.
    int getRaumCount();
    // Fills the room list with the rooms four levels below the first building, sorted by the
    // element comparison, and answers the first (null for none); getNextRaum goes on.
    CProElement* getFirstRaum();
    // Type 2: the section flags; type 4: the apartment flag; any other type: true.
    bool isLevelUsed(enProType type);
    // Switches the section level when the first building has fewer than two sections, and
    // hides or shows the sections.
    void toggleBauabschnittMode();
    // Hides the apartments while the apartment flag is 0, shows them otherwise.
    void updateWohnungDisplay();
    // Appends to the extension registry; an extension for the project (type 0) or the first
    // building (type 1) is also made for the existing element unless it has one of the class.
    void registerElementExtension(enProType type, CRuntimeClass* runtimeClass);
    // A building joins the building list, a construction section the buildings root's
    // children (a copy of either in mode 1); a heat-generator root in mode 0 the trade-roots
    // folder's own list (other modes add nothing); type 6005 goes to the first building; any other
    // element joins the project's own children as the base adds it.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    // The CAD passes over the sections and the trade roots, inside the CAD bracket:
    // 5100, or 0 without the CAD product or an open bracket.
    int updateCadLabels() override;
    int syncCadObjects() override;
    // True when a section of the first building or a trade root answers true; all are asked.
    bool testChildren() override;

    // --- project-level accessors the host calls ---
    // The general project data by their place in the record's attributes (defined with the
    // record, elements/ProjectAccessors.cpp). Without a record the getters answer 0 or
    // an empty text and the setters do nothing.
    CString getGeneralDataText1() const;
    int getGeneralDataInt1() const;
    int getGeneralDataInt2() const;
    double getGeneralDataValue1() const;
    double getGeneralDataValue2() const;
    // Mark the project modified.
    void setGeneralDataValue1(double value);
    void setGeneralDataValue2(double value);
    BYTE getGeneralDataFlagA() const;
    BYTE getGeneralDataFlagB() const;
    double getGeneralDataValue3() const;
    double getGeneralDataValue4() const;
    BYTE getGeneralDataFlagC() const;
    int getBuildingType() const;
    // Does not mark the project modified.
    void setBuildingType(int type);
    // The translated name of types 0 to 5; empty for any other.
    CString getBuildingTypeName() const;
    double getBuildingLength() const;
    double getBuildingWidth() const;
    double getBuildingArea() const;
    double getBuildingHeight() const;
    double getBuildingVolume() const;
    double getGroundFloorArea() const;
    double getGroundFloorPerimeter() const;
    CString getCoolingZoneText1() const;
    CString getCoolingZoneText2() const;
    CString getCoolingZoneText3() const;
    // The n-th ':'-separated field of the town record, at most 259 characters, in one
    // buffer that the next call overwrites; empty past the last field.
    LPCTSTR getClimateField(int n) const;
    // The loading byte (1 while a project tree is read) and the save day stamp of the file.
    BYTE isLoading() const;
    int getSaveDayStamp() const;
    // The value with the project's number of decimals.
    void formatWithPrecision(CString& out, double value) const;
    // A module item with the id is registered (and, when asked, enabled: bit 0).
    bool hasModule(int moduleId, bool enabledCheck) const;
    // Positions in the extension-module list are index + 1, so a stale one ends a walk.
    POSITION getFirstExtensionModulePosition() const;
    CZtExtensionModule* getNextExtensionModule(POSITION& position) const;
    // Takes the entry out of the list; the module object stays.
    void removeExtensionModuleAt(POSITION position);
    // The room templates of the room-template folder (defined with it,
    // elements/ProjectAccessors.cpp). Appends "|" and the name of every room template, in
    // order; the text is left as it is without a folder.
    CString& appendRoomTemplateNames(CString& text);
    // The first room template whose name, lowered, begins with the lowered text; null
    // when none (or no folder) has it.
    CProElement* findRoomTemplate(LPCTSTR text);

    // --- lists the modules and the host fill (non-owning unless said) ---
    std::vector<CRuntimeClass*>& optionPages() { return m_optionPages; }
    std::vector<CZtModuleItem*>& moduleItems() { return m_moduleItems; }
    // Owned descriptors, sorted by key.
    std::vector<proEleViewParam*>& viewPages() { return m_viewPages; }
    std::vector<CZtExtensionModule*>& extensionModules() { return m_extensionModules; }
    std::vector<CProElement*>& topElements() { return m_topElements; }
    // Owned buildings; in practice one.
    std::vector<CProElement*>& buildings() { return m_buildings; }
    // Owned standard room components.
    std::vector<CProElement*>& standardComponents() { return m_standardComponents; }
    // The standard room component of a kind, made when missing; null for kinds outside 1..13 and 11.
    // Defined with the room components (elements/StandardComponents.cpp).
    CZtBauteil* getStandardBauteil(int kind);
    // Replaces the component's values by those of its kind's standard component.
    void resetToStandardBauteil(CZtBauteil* component);
    std::vector<CString>& temporaryFiles() { return m_temporaryFiles; }
    std::vector<CProElement*>& roomList() { return m_roomList; }
    int& roomCursor() { return m_roomCursor; }
    CProElex* getGeneralData() const { return m_generalData; }
    void setGeneralData(CProElex* generalData) { m_generalData = generalData; }

    // --- plain fields ---
    int apartmentFlag = 0;
    // Bit value 4 keeps the general-data pages shown.
    BYTE projectOptionByte = 0;
    int sectionFlags = 0;
    int componentInsertionFlag = 1;
    int firstSectionValue = 0;
    int creationDayStamp = 0;
    CString creatingProgram;
    int saveDayStamp = 0;
    CString savingProgram;
    CString sourceDrawingId;
    CString headerLogo;
    int optionsFlag = 0;
    CString projectNumber;
    CString projectKey;
    CString projectDate;
    BYTE addressesFromProjectFile = 0;
    BYTE generalDataDialogShown = 0;
    CProjektAddress addresses[kAddressCount];
    CString projectRemark;
    // The building structure's defaults in metres, or variable references.
    CztDeDicke defaultCeilingThickness { 2 };
    CztHoehe defaultStoreyHeight { 2 };
    BYTE loading = 0;

private:
    void deleteViewPages();

    std::vector<CRuntimeClass*> m_optionPages;
    std::vector<CZtModuleItem*> m_moduleItems;
    std::vector<proEleViewParam*> m_viewPages;
    CProjTreeItem m_projTreeItem;
    CStrangTreeItem m_strangTreeItem;
    CTreeItemStammd m_stammdatenItem;
    std::unique_ptr<CProElement> m_autoSaveList;
    std::unique_ptr<CProElement> m_projdatenRoot;
    std::vector<CProElement*> m_standardComponents;
    std::vector<CProElement*> m_buildings;
    std::vector<CProElement*> m_topElements;
    CString m_exportFolder;
    CProElex* m_generalData = nullptr;
    IProjectDocument* m_document = nullptr;
    CHostCallback* m_hostCallback = nullptr;
    int m_dataVersion = 0;
    std::unique_ptr<CCadSettings> m_cadSettings;
    std::vector<CZtExtensionModule*> m_extensionModules;
    std::vector<CString> m_temporaryFiles;
    BYTE m_anotherCheckPass = 0;
    BYTE m_dateSet = 0;
    BYTE m_roomDialogVariant = 0;
    BYTE m_keepRemarkOut = 0;
    int m_precision = 2;
    std::vector<CProElement*> m_roomList;
    int m_roomCursor = 0;
    // Load and save.
    int m_newerFileVersion = 0;
    CString m_newerFilePath;
    // The texts of the loaded file's "STRMAP": kept nodes refer to them by index, so every
    // tree built later starts its table with them.
    std::vector<CString> m_fileStrings;
};

// The one project object (made on first use).
CProjekt* getCurrentProjekt();

// The stored title of the host's main window, taken once and kept.
CString getProgramName();
// Sets the report header's project values.
void fillPrintHeader(dzt::IPrintHeaderTarget* target);
// Registers a copy of the descriptor as a variant of the page of its key and type.
void addViewParam(proEleViewParam* page, bool makeCurrent);
// The current project's first building.
CProElement* getCurrentGebaeude();
// Registers the element, gives it the template id and records the template-user pair
// (and, unless the element takes separate ids, the reversed pair).
void setTemplateLink(CProElement* element, DWORD templateId);
// The first element's compare operation against the second.
int compareElements(CProElement* a, CProElement* b);
// Runs the riser and distributor chooser; the chosen element, null when cancelled.
CProElement* chooseStrangVerteiler(BYTE mode);
// The project's accessory list of the library ("ProjektZubehoer"); false when the
// material library has none.
bool openProjectAccessoryList(int& libraryId);
// Adds the article to the module's accessory list; false when the library has none.
bool addProjectAccessory(LPCTSTR modulePrefix, const void* article);
double getFixedConstant(DWORD, DWORD);
// Metres in the drawing units of the project's CAD settings (exponent 0 millimetres, 3 metres).
double toDrawingUnits(double metres);
double getZeroValue(DWORD, DWORD);

namespace dzt::model {

// Destroys the project (the next getCurrentProjekt makes a new one) and the
// accessory-list holder, and makes the project's string table the codec's.
void resetProjektForTests();
// Start-up list entry points: make the project when it does not exist; destroy it.
void constructProjekt();
void destroyProjekt();
bool projektExists();
// True while the project is whole: not while it is being made or destroyed.
bool projektReady();
// The accessory list held for the project, or null.
dzt::IAccessoryList* projectAccessoryList();

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kProjectState;
