/*
 * Merges region map files into one tree, keeps one of its regions current and finds the localized
 * variant of a file by trying names built from region, language and prefix. init comes first: it
 * loads the maps, selects a region from the stored settings and reads the product texts. Queries
 * and file resolution then work from the current region. The product texts, the online switch and
 * the observer live outside the manager, so releasing it does not lose them.
 */
#include "base/region/CRegionManager.h"

#include "base/locale/RegistrySettings.h"
#include "base/locale/SiblingLibraries.h"
#include "base/text/CDorSubStr.h"
#include "base/treedoc/TreeDocumentFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/FileFind.h"
#include "platform/sys/Path.h"

namespace {

// The library-files manager answers whether the file is available at the path, fetching it
// when it can.
dzt::module::DelayImport<bool(const char16_t*)> g_accessFile { dzt::siblings::fetchKeeper,
    "_ZN22dorLibraryFilesManager10accessFileEPKDs" };

struct ModuleValues {
    bool online = false;
    CString productName;
    CString versionName;
    int depth = 0; // of resolveLocalizedFile, to tell the outermost call
    dzt::region::CandidateObserver observer;
};

// Never destroyed: the library's teardown may still reset it when the host exits attached.
ModuleValues& values()
{
    static ModuleValues* v = new ModuleValues;
    return *v;
}

CRegionManager*& instanceSlot()
{
    static CRegionManager* manager = nullptr;
    return manager;
}

bool endsWithX(const CString& path)
{
    // The path must not be empty. mergeFile passes the answer to the document reader, so
    // "Map_a.Regionx" is read differently from "Map_a.Region".
    const TCHAR last = path[path.GetLength() - 1];
    return last == u'x' || last == u'X';
}

CString withBackslash(CString folder)
{
    // An empty folder becomes a single backslash.
    if (folder.IsEmpty() || !dzt::sys::isPathSeparator(folder[folder.GetLength() - 1]))
        folder += u'\\';
    return folder;
}

// Field 1 of the node's "Name" leaf.
CString regionCodeOf(CNode& region)
{
    return region.getTextAt(u"", u"Name", 1, u':', u"");
}

// A path of this system or with a drive, which stays as it is.
bool isAbsolutePath(const CString& path)
{
    return (path[1] == u':' && dzt::sys::isPathSeparator(path[2])) || dzt::sys::isPathSeparator(path[0]);
}

// The first "..\" collapsed with the folder before it.
CString collapseParent(const CString& path)
{
    // Both spellings are searched, and the one that comes first in the path is taken.
    int up = path.Find(u"..\\");
    const int upSlash = path.Find(u"../");
    if (up < 0 || (upSlash >= 0 && upSlash < up))
        up = upSlash;
    if (up < 2 || !dzt::sys::isPathSeparator(path[up - 1]))
        return path;
    // In "C:\App\Support\..\Docs" up is 15, and the walk back from 13 stops at the separator at 6.
    // Left(7) and Mid(18) then give "C:\App\Docs". When no separator stands before the folder, the
    // path is returned unchanged.
    int before = up - 2;
    while (before >= 0 && !dzt::sys::isPathSeparator(path[before]))
        --before;
    if (before < 0)
        return path;
    return path.Left(before + 1) + path.Mid(up + 3);
}

// A "Files" leaf: its two paths below the Support folder, or in the temporary folder.
void rewriteFilesLeaf(CLeaf& leaf, const CString& base)
{
    CString first = leaf.getTextField(1, u':', u"");
    CString second = leaf.getTextField(2, u':', u"");
    bool changed = false;
    // When either path names the temporary folder, just the placeholder is replaced and neither
    // path is put below base.
    if ((first + second).Find(u"<TEMP>") >= 0) {
        CString temp;
        getTempFolder(temp);
        // Adding the counts makes both replacements run; with a logical or, a hit in the first
        // path would leave the second one untouched.
        changed = first.Replace(u"<TEMP>", temp) + second.Replace(u"<TEMP>", temp) > 0;
    } else {
        for (CString* field : { &first, &second }) {
            if (!isAbsolutePath(*field)) {
                *field = collapseParent(base + *field);
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    // The leaf's value is set as a whole, so both paths go back in even when one of them changed.
    CDorSubStr record;
    record.AddInit(u':');
    record.Add(first);
    record.Add(second);
    CString value;
    record.AddEnd(value);
    leaf.setValue(value);
}

struct SplitPath {
    CString drive, folder, name, extension;
};

// The parts as the system's path splitter gives them, each at most 260 characters.
SplitPath splitPath(const CString& path)
{
    // "C:\docs\letter.old.txt" gives "C:", "\docs\", "letter.old" and ".txt". The separators and
    // the dot stay with their parts, so resolveLocalizedFile can join them without adding any.
    SplitPath parts;
    CString rest = path;
    if (rest.GetLength() >= 2 && rest[1] == u':') {
        parts.drive = rest.Left(2);
        rest = rest.Mid(2);
    }
    int slash = -1;
    for (int i = rest.GetLength() - 1; i >= 0; --i) {
        if (dzt::sys::isPathSeparator(rest[i])) {
            slash = i;
            break;
        }
    }
    // Without a separator slash is -1, so the folder is empty and the whole rest is the file name.
    // Cutting the folder off first keeps a dot in a folder name from being taken for the
    // extension.
    parts.folder = rest.Left(slash + 1);
    rest = rest.Mid(slash + 1);
    const int dot = rest.ReverseFind(u'.');
    parts.name = dot >= 0 ? rest.Left(dot) : rest;
    parts.extension = dot >= 0 ? rest.Mid(dot) : CString();
    for (CString* part : { &parts.drive, &parts.folder, &parts.name, &parts.extension })
        *part = part->Left(MAX_PATH);
    return parts;
}

bool isEnglish(const CString& language)
{
    return language.CompareNoCase(u"en") == 0;
}

// Counts nested calls of resolveLocalizedFile; the destructor lowers the count on whichever return
// is taken.
struct DepthGuard {
    DepthGuard() { ++values().depth; }
    ~DepthGuard() { --values().depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

void makeModuleValues()
{
    (void)values();
}

void releaseManager()
{
    CRegionManager::release();
}

void resetRegionMaps()
{
    // The product texts are left alone here, as they have their own registration.
    CRegionManager::release();
    ModuleValues& v = values();
    v.online = false;
    v.depth = 0;
    v.observer = nullptr;
}

void resetProductTexts()
{
    values().productName.Empty();
    values().versionName.Empty();
}

} // namespace

CRegionManager::CRegionManager()
    : m_tree(std::make_unique<CNode>(u"MergedRegionMap"))
{
}

CRegionManager* CRegionManager::getInstance()
{
    CRegionManager*& manager = instanceSlot();
    // A new manager has an empty tree, so it knows no region until maps are loaded.
    if (!manager)
        manager = new CRegionManager;
    return manager;
}

void CRegionManager::release()
{
    CRegionManager*& manager = instanceSlot();
    delete manager;
    // Without this null getInstance would hand out the deleted manager; now it makes a new, empty
    // one.
    manager = nullptr;
}

bool CRegionManager::init(LPCTSTR programFolder)
{
    const CString support = withBackslash(CString(programFolder)) + u"Support";
    // The maps must be loaded before a region is selected: the selection searches the merged tree
    // and uses the support path that the first merged file sets.
    const int merged = loadRegionMaps(support, support + u"\\", false);
    selectInitialRegion();
    ModuleValues& v = values();
    // Texts given through setProductInfo win; one that is not empty is enough to keep the file
    // from being read.
    if (v.productName.IsEmpty() && v.versionName.IsEmpty()) {
        CNode* data = nullptr;
        if (loadTreeDocument(support + u"\\data.ppx", data, true)) {
            std::unique_ptr<CNode> owned(data);
            v.productName = data->getTextAt(u"", u"Name", 1, u':', u"");
            v.versionName = data->getTextAt(u"", u"VersionName", 1, u':', u"");
        }
    }
    // Just the maps decide the answer; missing product texts do not make init fail.
    return merged > 0;
}

int CRegionManager::loadRegionMaps(LPCTSTR folder, LPCTSTR base, bool onlyExisting)
{
    const CString from = withBackslash(CString(folder));
    int merged = 0;
    // As the system's search reads "Map_*.Region?": the last "?" may also match nothing, so
    // plain maps (".Region") come with the scrambled ones (".Regionx").
    for (const dzt::sys::FoundEntry& entry : dzt::sys::findEntries((from + u"Map_*.Region*").view())) {
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // The search pattern also finds names such as "Map_a.Regional", so these two tests let
        // through just those with at most one character after "Region".
        if (!dzt::sys::wildcardMatch(u"Map_*.Region?", entry.name)
            && !dzt::sys::wildcardMatch(u"Map_*.Region", entry.name))
            continue;
        if (mergeFile(from + CString(entry.name), CString(base), onlyExisting))
            ++merged;
    }
    return merged;
}

bool CRegionManager::mergeFile(const CString& path, const CString& base, bool onlyExisting)
{
    // The first base stays for the manager's lifetime, even if this file then fails to read. It is
    // the section under which the chosen region is stored.
    if (m_supportPath.IsEmpty())
        m_supportPath = base;
    auto read = dzt::treedoc::tryReadTreeDocument(path, endsWithX(path), u':');
    if (read.isError()) {
        // A broken map is left out; the debug output says where it broke.
        dzt::sys::debugOutput(u"CRegionManager: region map left out: " + read.error().toString().str());
        return false;
    }
    CNode& file = *read.value();
    for (POSITION r = file.getHeadNodePosition(); r;) {
        CNode* region = file.getNextNode(r);
        CLeaf* name = region->findLeaf(u"Name");
        if (!name)
            continue;
        // Regions from different files are the same when field 1 of their names is equal; their
        // contents then go into one node.
        CNode* into = findRegion(name->getTextField(1, u':', u""));
        if (!into) {
            // With onlyExisting a map may extend known regions but not bring in new ones.
            if (onlyExisting)
                continue;
            into = m_tree->addNode(new CNode(u"Region"));
            into->addLeafValue(u"Name", name->getValue(), true);
        }
        // Leaves are appended, so of repeated names the first loaded is the one lookups find.
        for (POSITION l = region->getHeadLeafPosition(); l;) {
            CLeaf* leaf = region->getNextLeaf(l);
            // The name is skipped here: a new region got it above, and a known one keeps the name
            // from its first map.
            if (leaf != name)
                into->addLeafValue(leaf->getName(), leaf->getValue(), true);
        }
        for (POSITION s = region->getHeadNodePosition(); s;) {
            CNode* section = region->getNextNode(s);
            // Sections of the same name become one, so a later map adds its leaves behind those
            // already there.
            CNode* target = into->findNode(section->getName());
            if (!target)
                target = into->addNode(new CNode(section->getName()));
            const bool files = section->getName() == u"Files";
            for (POSITION l = section->getHeadLeafPosition(); l;) {
                CLeaf* leaf = section->getNextLeaf(l);
                CLeaf* added = target->addLeafValue(leaf->getName(), leaf->getValue(), true);
                // The copy is rewritten right away with the base of its own map, since the merged
                // tree no longer tells which file a leaf came from.
                if (files)
                    rewriteFilesLeaf(*added, base);
            }
        }
    }
    return true;
}

void CRegionManager::selectInitialRegion()
{
    CString stored;
    getCompanyString(stored, m_supportPath, u"Region", u"");
    CString environment;
    getCompanyString(environment, u"Env", u"Region", u"");
    // The registry value under the environment key is asked just when the "Env" setting has no
    // region.
    if (environment.IsEmpty()) {
        CString envKey;
        getEnvKeyPath(envKey, true);
        readHKLMValue(environment, envKey, u"Region");
    }
    // The environment's region wins if a map defines it, else the stored one is tried, and if that
    // is unknown too the first region in the tree is taken. The "Env" setting is not written at
    // start.
    selectRegion(hasRegion(environment) ? environment : stored, true, false);
}

bool CRegionManager::selectRegion(LPCTSTR code, bool fallBack, bool alsoEnv)
{
    CNode* region = findRegion(code);
    if (!region) {
        if (!fallBack)
            return false;
        POSITION first = m_tree->getHeadNodePosition();
        if (!first)
            return false;
        // The second call may not fall back again, so the recursion ends after one step. An empty
        // tree has already answered false and left the current region as it was.
        return selectRegion(regionCodeOf(*m_tree->getNextNode(first)), false, alsoEnv);
    }
    // After a fallback this stores the code of the region really selected, not the one first asked
    // for.
    setCompanyString(m_supportPath, u"Region", code);
    if (alsoEnv)
        setCompanyString(u"Env", u"Region", code);
    // Must be set before the default languages are applied, because applyDefaultLanguages reads
    // m_current without a null check.
    m_current = region;
    applyDefaultLanguages();
    return true;
}

void CRegionManager::applyDefaultLanguages()
{
    CString language;
    // The region's default fills a gap only: a language that is already set survives a change of
    // region.
    if (!getProgramLanguage(language)) {
        const CString fallback = m_current->getTextAt(u"", u"DefaultLanguage", 1, u':', u"");
        if (!fallback.IsEmpty())
            setProgramLanguage(fallback);
    }
    CString print;
    if (!getPrintLanguage(print)) {
        const CString fallback = m_current->getTextAt(u"", u"DefaultPrintLanguage", 1, u':', u"");
        if (!fallback.IsEmpty())
            setPrintLanguage(fallback);
    }
}

void CRegionManager::getRegionNames(CStringList& names)
{
    for (POSITION p = m_tree->getHeadNodePosition(); p;) {
        CLeaf* name = m_tree->getNextNode(p)->findLeaf(u"Name");
        // The whole value of the leaf is added, not just the code. A region without a name adds an
        // empty text, so places in the list still match the tree. Entries already in names are
        // kept.
        names.AddTail(name ? name->getValue() : CString());
    }
}

CStringList* CRegionManager::createRegionNameList()
{
    // The caller owns the list and must delete it.
    auto* names = new CStringList;
    getRegionNames(*names);
    return names;
}

void CRegionManager::getRegionCode(CString& out)
{
    out = m_current ? regionCodeOf(*m_current) : CString();
}

void CRegionManager::getRegionSubCode(CString& out)
{
    out = m_current ? m_current->getTextAt(u"", u"Name", 2, u':', u"") : CString();
}

void CRegionManager::getMMDs(CString& out, LPCTSTR defaultName)
{
    // The default name is the answer unless a leaf of the current region replaces it.
    out = defaultName;
    CNode* section = m_current ? m_current->findNode(u"MMDs") : nullptr;
    if (!section)
        return;
    for (POSITION p = section->getHeadLeafPosition(); p;) {
        CLeaf* leaf = section->getNextLeaf(p);
        // A leaf "form:form_us" answers "form_us" for the default name "Form": the first field is
        // compared without case, and the first match wins.
        if (leaf->getTextField(1, u':', u"").CompareNoCase(defaultName ? defaultName : u"") == 0) {
            out = leaf->getTextField(2, u':', u"");
            return;
        }
    }
}

void CRegionManager::getDefaultLanguage(CString& out, LPCTSTR regionCode)
{
    CNode* region = findRegion(regionCode);
    // Works for any loaded region, not just the current one; an unknown code gives an empty text.
    out = region ? region->getTextAt(u"", u"DefaultLanguage", 1, u':', u"") : CString();
}

void CRegionManager::getDefaultPrintLanguage(CString& out, LPCTSTR regionCode)
{
    CNode* region = findRegion(regionCode);
    out = region ? region->getTextAt(u"", u"DefaultPrintLanguage", 1, u':', u"") : CString();
}

bool CRegionManager::setRegion(LPCTSTR regionCode)
{
    // An unknown code changes nothing. A known one is also written to "Env", which
    // selectInitialRegion asks first at the next start.
    return selectRegion(regionCode, false, true);
}

bool CRegionManager::isCurrentRegion(LPCTSTR regionCode)
{
    return m_current && regionCodeOf(*m_current) == CString(regionCode);
}

bool CRegionManager::hasRegion(LPCTSTR regionCode)
{
    return findRegion(regionCode) != nullptr;
}

CNode* CRegionManager::findRegion(LPCTSTR regionCode)
{
    const CString code(regionCode);
    for (POSITION p = m_tree->getHeadNodePosition(); p;) {
        CNode* region = m_tree->getNextNode(p);
        // Codes are compared with case, so "ger" does not find "GER".
        if (regionCodeOf(*region) == code)
            return region;
    }
    return nullptr;
}

bool CRegionManager::candidateExists(const CString& candidate)
{
    // In online use the question itself may bring the file in, so the order of the candidates also
    // decides what is fetched.
    const bool exists = values().online ? g_accessFile(candidate) : dzt::sys::pathExists(candidate.view());
    // The observer hears of misses as well as hits, in the order they are tried.
    if (values().observer)
        values().observer(candidate, exists);
    return exists;
}

// Tries the localized names from the most specific to the plainest and puts the first that exists
// into out. If none does, out gets the given path, whose existence is then not assured.
CString& CRegionManager::resolveLocalizedFile(CString& out, LPCTSTR path, bool useRegion, bool useProgramLanguage,
    bool usePrintLanguage, bool prefixOnly, LPCTSTR prefix)
{
    DepthGuard depth;
    const CString given(path);
    const SplitPath parts = splitPath(given);
    CString name = parts.name;
    CString folder = parts.folder;

    const bool hasPrefix = prefix && *prefix;
    bool productPrefix = false;
    if (hasPrefix) {
        CString effective(prefix);
        // Just the outermost call puts the product name in place of the given prefix; the nested
        // call below runs at depth 2 and so uses the prefix itself.
        if (values().depth == 1 && m_current && !values().productName.IsEmpty()) {
            effective = values().productName;
            productPrefix = true;
        }
        // With the prefix "Pro", "docs\letter.txt" becomes "docs\Pro_letter.txt", while a folder
        // path "docs\" becomes "docs\Pro\".
        if (!name.IsEmpty())
            name = effective + u"_" + name;
        else
            folder += effective + u"\\";
    }

    CString region;
    if (useRegion)
        getRegionCode(region);
    CString language;
    if (useProgramLanguage)
        getProgramLanguage(language);
    // Read into the same text after the program language, so when both are asked for the print
    // language is the later one.
    if (usePrintLanguage)
        getPrintLanguage(language);

    const CString f = parts.drive + folder;
    const CString& n = name;
    const CString& e = parts.extension;
    // Runs at most twice: once with the language found and once with "en", with which the checks
    // below end in a return.
    for (;;) {
        const CString& r = region;
        const CString& l = language;
        const bool haveN = !n.IsEmpty(), haveR = !r.IsEmpty(), haveL = !l.IsEmpty();
        // For "docs\letter.txt" with region GER and language de the order is letter_GER_de.txt,
        // letter_GER.txt, letter_de.txt, GER\letter_de.txt, GER\letter.txt, de\letter_GER.txt and
        // de\letter.txt, all below docs. A row whose parts are empty is not tried. The last row,
        // the bare prefixed name, needs a prefix.
        const struct {
            bool tried;
            CString path;
        } candidates[] = {
            { haveN && haveR && haveL, f + n + u"_" + r + u"_" + l + e },
            { haveN && haveR, f + n + u"_" + r + e },
            { haveN && haveL, f + n + u"_" + l + e },
            { haveR && haveN && haveL, f + r + u"\\" + n + u"_" + l + e },
            { haveR, f + r + u"\\" + n + e },
            { haveL && haveN && haveR, f + l + u"\\" + n + u"_" + r + e },
            { haveL, f + l + u"\\" + n + e },
            { hasPrefix, f + n + e },
        };
        for (const auto& candidate : candidates) {
            if (candidate.tried && candidateExists(candidate.path)) {
                out = candidate.path;
                return out;
            }
        }
        if (productPrefix) {
            CString nested;
            resolveLocalizedFile(nested, path, useRegion, useProgramLanguage, usePrintLanguage, prefixOnly, prefix);
            // The nested call gives a path even when it found nothing, so its answer is tested
            // again. In English it is taken untested, since no other language is left to try.
            if (candidateExists(nested) || isEnglish(language)) {
                out = nested;
                return out;
            }
        }
        // Next the same search runs without a prefix, unless the caller allows prefixed variants
        // only.
        if (hasPrefix && !prefixOnly) {
            CString nested;
            resolveLocalizedFile(nested, path, useRegion, useProgramLanguage, usePrintLanguage, prefixOnly, nullptr);
            if (candidateExists(nested) || isEnglish(language)) {
                out = nested;
                return out;
            }
        }
        // With no language in play, or already in English, a second round would try the same names
        // again, so the given path is the answer.
        if ((!useProgramLanguage && !usePrintLanguage) || isEnglish(language)) {
            out = given;
            return out;
        }
        // A given file that exists is preferred to an English variant. A folder path has no file
        // name, so it skips this test and goes on to the English round.
        if (!parts.name.IsEmpty() && candidateExists(given)) {
            out = given;
            return out;
        }
        language = u"en";
    }
}

CString& CRegionManager::resolveFile(CString& out, LPCTSTR path, bool programLanguage)
{
    // The region counts here, with one language: the program's when programLanguage is true, else
    // the print language.
    return resolveLocalizedFile(out, path, true, programLanguage, !programLanguage, false, nullptr);
}

void setEnableLocalizerOnlineUsage()
{
    // Stays on until resetRegionMaps turns it off.
    values().online = true;
}

void setProductInfo(LPCTSTR productName, LPCTSTR versionName)
{
    values().productName = productName;
    values().versionName = versionName;
}

CString getProductName()
{
    return values().productName;
}

CString getProductVersionName()
{
    return values().versionName;
}

namespace dzt::region {

bool onlineUsage()
{
    return values().online;
}

CandidateObserver setCandidateObserver(CandidateObserver observer)
{
    // After the swap the parameter holds the former observer, which the caller can put back later.
    std::swap(values().observer, observer);
    return observer;
}

} // namespace dzt::region

constinit const dzt::StateRegistration kProductTextsState { "product texts", &resetProductTexts, &resetProductTexts,
    &resetProductTexts };
// The manager itself is made on first use; its release runs at unload.
constinit const dzt::StateRegistration kRegionMapsState { "region maps", &makeModuleValues, &releaseManager,
    &resetRegionMaps };

// The host finds the switch by its plain name; same code, same address.
extern "C" void setEnableLocalizerOnlineUsageByName() __asm__("setEnableLocalizerOnlineUsage")
    __attribute__((alias("_Z29setEnableLocalizerOnlineUsagev")));
