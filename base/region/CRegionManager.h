#pragma once
// Region maps: the program's Support folder holds region-map files
// ("Map_*.Region?", tree documents; a name ending in "x" is scrambled), each
// describing regions by their leaf "Name" (field 1 the region's code, field 2
// its sub-code), default languages and sections such as "MMDs" and "Files".
// The one region-map manager merges them into one tree, keeps the region the
// user selected, and finds the region- and language-specific variant of any
// data file the program opens.

#include "base/treedoc/CNode.h"
#include "platform/core/CList.h"
#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"

#include <functional>
#include <memory>

class CRegionManager {
public:
    // The manager, made empty on first use.
    static CRegionManager* getInstance();
    // Destroys the manager (at unload); the next getInstance makes an empty one.
    static void release();

    // Merges the maps of the program folder's Support folder, selects the initial region (the
    // machine's or the user's environment choice when the maps know it, else the region stored
    // for this Support folder, else the first) and, while no product name is set, reads them
    // from the Support folder's "data.ppx". True when at least one map was merged.
    bool init(LPCTSTR programFolder);
    // Merges every "Map_*.Region?" of the folder (paths in "Files" made absolute against base);
    // with onlyExisting, regions the tree does not have yet are skipped. Answers the maps merged.
    int loadRegionMaps(LPCTSTR folder, LPCTSTR base, bool onlyExisting);

    // The whole "Name" value of every region, appended to the list.
    void getRegionNames(CStringList& names);
    // The same in a new list that the caller deletes.
    CStringList* createRegionNameList();
    // Field 1 or 2 of the current region's "Name"; empty without a current region.
    void getRegionCode(CString& out);
    void getRegionSubCode(CString& out);
    // The current region's replacement of the name in its section "MMDs" (compared without
    // case), or the name itself.
    void getMMDs(CString& out, LPCTSTR defaultName);
    // Field 1 of the region's "DefaultLanguage" or "DefaultPrintLanguage"; empty when the region
    // or the leaf is missing.
    void getDefaultLanguage(CString& out, LPCTSTR regionCode);
    void getDefaultPrintLanguage(CString& out, LPCTSTR regionCode);
    // Makes the region current and stores it as the user's choice (for this Support folder and
    // in the environment); false, the current region unchanged, when no region has the code.
    bool setRegion(LPCTSTR regionCode);
    // Exact comparisons with field 1 of the regions' "Name".
    bool isCurrentRegion(LPCTSTR regionCode);
    bool hasRegion(LPCTSTR regionCode);
    // The merged region node, or null.
    CNode* findRegion(LPCTSTR regionCode);

    // The variant of the file for the current region (when useRegion) and the program or print
    // language, trying in order, with F the drive and folder, N the name, E the extension,
    // R the region and L the language, each form only when its R, L and joined N are not empty:
    // F N_R_L E, F N_R E, F N_L E, F R\N_L E, F R\N E, F L\N_R E, F L\N E, and with a prefix F N E.
    // A prefix is put before the name ("prefix_name", or a subfolder for a folder path); the
    // outermost call takes the product name instead while a region is current and the product
    // has a name, then tries the given prefix, then (unless prefixOnly) no prefix. Without a
    // match the English variant is tried; a file found nowhere is answered as given. With online
    // use on, the library-files manager decides whether a candidate exists.
    CString& resolveLocalizedFile(CString& out, LPCTSTR path, bool useRegion = true, bool useProgramLanguage = true,
        bool usePrintLanguage = false, bool prefixOnly = false, LPCTSTR prefix = nullptr);
    // resolveLocalizedFile with the region and the program language (programLanguage set) or the
    // print language.
    CString& resolveFile(CString& out, LPCTSTR path, bool programLanguage);

    // The folder of the first map merged, with its trailing backslash.
    const CString& getSupportPath() const { return m_supportPath; }
    // The merged tree: one node "Region" per region code.
    CNode& getMergedTree() { return *m_tree; }

private:
    CRegionManager();

    bool mergeFile(const CString& path, const CString& base, bool onlyExisting);
    void selectInitialRegion();
    bool selectRegion(LPCTSTR code, bool fallBack, bool alsoEnv);
    void applyDefaultLanguages();
    bool candidateExists(const CString& candidate);

    CString m_supportPath;
    std::unique_ptr<CNode> m_tree;
    CNode* m_current = nullptr;
};

// Switches online use of the library-files manager on for the rest of the process.
void setEnableLocalizerOnlineUsage();
// The product's name and version name (as the host or "data.ppx" set them); may be empty.
void setProductInfo(LPCTSTR productName, LPCTSTR versionName);
CString getProductName();
CString getProductVersionName();

namespace dzt::region {

bool onlineUsage();
// Sees every candidate resolveLocalizedFile tries and whether it exists (the host prints them).
using CandidateObserver = std::function<void(const CString& candidate, bool exists)>;
// Installs an observer (empty removes it) and answers the one before.
CandidateObserver setCandidateObserver(CandidateObserver observer);

} // namespace dzt::region

// The stores as the start-up list and the test fixture see them.
extern const dzt::StateRegistration kProductTextsState;
extern const dzt::StateRegistration kRegionMapsState;
