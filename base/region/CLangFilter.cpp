/*
 * Builds the lists of languages and regions a product offers from its node file, and also strikes
 * entries from lists a caller passes in. Init reads the file before it touches the lists and then
 * refills them, checking display languages against the installed modules and regions against the
 * region manager. Languages added afterwards take the place of the file's. One filter, made on
 * first use, is shared through getLangFilter until the registered destroy step deletes it.
 */
#include "base/region/CLangFilter.h"

#include "base/locale/LanguageModule.h"
#include "base/region/CRegionManager.h"
#include "base/text/CDorSubStr.h"
#include "base/treedoc/TreeDocumentFiles.h"

#include <memory>

namespace {

// The node file's node: the child of that name, else the document's root. Null when the file
// cannot be read; nothing is shown.
std::unique_ptr<CNode> readNodeFile(LPCTSTR nodeFile, LPCTSTR nodeName, CNode*& node)
{
    CNode* root = nullptr;
    if (!loadTreeDocument(nodeFile, root, true))
        return nullptr;
    // The caller owns the whole tree, and node points into it, so node is good just as long as the
    // returned pointer lives.
    std::unique_ptr<CNode> owned(root);
    node = nodeName && *nodeName ? root->findNode(nodeName) : nullptr;
    if (!node)
        node = root;
    return owned;
}

// Hands each token of the ":"-separated value to take, up to the first empty one.
template<class Take> void eachToken(const CLeaf* leaf, Take take)
{
    if (!leaf)
        return;
    CDorSubStr reader;
    if (!reader.Init(leaf->getValue(), u':'))
        return;
    for (;;) {
        CString token;
        const bool more = reader.Get(token);
        // "de:en::fr" hands over de and en; the empty third token ends the walk before fr.
        if (token.IsEmpty())
            return;
        take(token);
        if (!more)
            return;
    }
}

bool holdsNoCase(const CStringList& list, LPCTSTR code)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        if (list.GetNext(p).CompareNoCase(code) == 0)
            return true;
    }
    return false;
}

// Keeps the entries of the list whose key (made by keyOf) the leaf's lower-cased value holds,
// with the entries at the same places of parallel; everything when the leaf is missing or "*".
template<class KeyOf>
void filterByLeaf(
    CStringList& list, CStringList& parallel, LPCTSTR nodeFile, LPCTSTR nodeName, LPCTSTR leafName, KeyOf keyOf)
{
    CNode* node = nullptr;
    auto owned = readNodeFile(nodeFile, nodeName, node);
    if (!owned)
        return;
    CLeaf* leaf = node->findLeaf(leafName);
    if (!leaf || leaf->getTextField(1, u':', u"") == u"*")
        return;
    CString value = leaf->getValue();
    value.MakeLower();
    POSITION p = list.GetHeadPosition();
    POSITION q = parallel.GetHeadPosition();
    while (p) {
        // Both positions are kept because GetNext moves p and q on before it is known whether the
        // entries must go.
        const POSITION at = p;
        const POSITION parallelAt = q;
        CString key = keyOf(list.GetNext(p));
        // parallel may be shorter or empty; q is then null and list alone is changed.
        if (q)
            parallel.GetNext(q);
        key.MakeLower();
        // The key is searched in the whole value, not field by field, so it counts wherever it
        // occurs.
        if (value.Find(key) >= 0)
            continue;
        list.RemoveAt(at);
        if (parallelAt)
            parallel.RemoveAt(parallelAt);
    }
}

CLangFilter*& filterSlot()
{
    static CLangFilter* filter = nullptr;
    return filter;
}

void makeFilter()
{
    (void)getLangFilter();
}

void destroyFilter()
{
    delete filterSlot();
    // The null lets getLangFilter make a new filter after this one is gone.
    filterSlot() = nullptr;
}

void resetFilter()
{
    // The filter is emptied in place, so pointers to it that callers hold stay valid.
    if (filterSlot())
        filterSlot()->clear();
}

} // namespace

CLangFilter::CLangFilter() = default;
CLangFilter::~CLangFilter() = default;

int CLangFilter::Init(LPCTSTR nodeFile, LPCTSTR nodeName)
{
    CNode* node = nullptr;
    auto owned = readNodeFile(nodeFile, nodeName, node);
    // Returning before the first assignment keeps the old lists when the file cannot be read.
    if (!owned)
        return 0;
    m_nodeFile = nodeFile;
    CStringList names, installed;
    enumLanguageModules(names, installed);

    m_fileDisplay.RemoveAll();
    m_addedDisplay.RemoveAll();
    eachToken(node->findLeaf(u"DispLang"), [&](const CString& code) {
        if (holdsNoCase(installed, code))
            m_fileDisplay.AddTail(code);
    });
    m_filePrint.RemoveAll();
    m_addedPrint.RemoveAll();
    // Print languages are taken as the file gives them, without asking for an installed module.
    eachToken(node->findLeaf(u"PrintLang"), [&](const CString& code) { m_filePrint.AddTail(code); });
    m_regions.RemoveAll();
    eachToken(node->findLeaf(u"Region"), [&](const CString& region) {
        // The region manager must have its maps loaded before Init runs; with an empty manager no
        // region passes this test.
        if (CRegionManager::getInstance()->hasRegion(region))
            m_regions.AddTail(region);
    });
    return 1;
}

CStringList& CLangFilter::getLanguageList(int kind)
{
    // One added language of either kind switches both lists: after adding just a display language
    // "de", the print list answered is the empty added one.
    const bool added = !m_addedDisplay.IsEmpty() || !m_addedPrint.IsEmpty();
    if (kind == kPrint)
        return added ? m_addedPrint : m_filePrint;
    return added ? m_addedDisplay : m_fileDisplay;
}

void CLangFilter::addLanguage(LPCTSTR code, int kind)
{
    if ((kind == kDisplay || kind == kBoth) && !holdsNoCase(m_addedDisplay, code))
        m_addedDisplay.AddTail(CString(code));
    if ((kind == kPrint || kind == kBoth) && !holdsNoCase(m_addedPrint, code))
        m_addedPrint.AddTail(CString(code));
}

void CLangFilter::clearAddedLanguages()
{
    m_addedDisplay.RemoveAll();
    m_addedPrint.RemoveAll();
}

bool CLangFilter::checkLanguage(CString& code, int kind)
{
    CStringList& list = getLanguageList(kind);
    if (holdsNoCase(list, code))
        return true;
    // With an empty list the code stays as it was, and the answer is still false.
    if (!list.IsEmpty())
        code = list.GetHead();
    return false;
}

void CLangFilter::clear()
{
    m_nodeFile.Empty();
    m_fileDisplay.RemoveAll();
    m_filePrint.RemoveAll();
    m_addedDisplay.RemoveAll();
    m_addedPrint.RemoveAll();
    m_regions.RemoveAll();
}

CLangFilter* getLangFilter()
{
    CLangFilter*& filter = filterSlot();
    if (!filter)
        filter = new CLangFilter;
    return filter;
}

void filterPrintLanguagesByFile(CStringList& codes, CStringList& parallel, LPCTSTR nodeFile, LPCTSTR nodeName)
{
    filterByLeaf(codes, parallel, nodeFile, nodeName, u"PrintLang", [](const CString& code) { return code; });
}

void filterRegionsByFile(CStringList& regions, LPCTSTR nodeFile, LPCTSTR nodeName)
{
    CStringList none;
    // The region "GERMANY" is cut to "GER" and lowered to "ger", which the value "GER:FRA",
    // lowered too, holds. The empty parallel list is there because regions have no partner
    // entries.
    filterByLeaf(regions, none, nodeFile, nodeName, u"Region", [](const CString& region) { return region.Left(3); });
}

constinit const dzt::StateRegistration kLanguageFilterState { "language filter", &makeFilter, &destroyFilter,
    &resetFilter };
