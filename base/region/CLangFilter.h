#pragma once
// The language and region filter: which display languages, print languages
// and regions a product offers. A product's node file (a tree document) names
// them in the leaves "DispLang", "PrintLang" and "Region" (":"-separated
// codes); a display language counts only when its language module is
// installed, a region only when the region maps know it. Languages the
// program adds replace the file's lists.

#include "platform/core/CList.h"
#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"

class CLangFilter {
public:
    // The kinds of list: display languages, print languages, both (reading: display).
    static constexpr int kDisplay = 0;
    static constexpr int kPrint = 1;
    static constexpr int kBoth = 2;

    CLangFilter();
    ~CLangFilter();
    CLangFilter(const CLangFilter&) = delete;
    CLangFilter& operator=(const CLangFilter&) = delete;

    // Reads the node file quietly: the child node of that name (else the document's root) gives
    // the lists; the added languages are emptied. 1 when the file was read; 0 leaves the filter
    // as it was.
    int Init(LPCTSTR nodeFile, LPCTSTR nodeName);
    // The added list of the kind when the program added any language, else the file's list.
    CStringList& getLanguageList(int kind);
    // Appends the code (unless the list holds it, compared without case) to the added display
    // list (kinds 0 and 2) and the added print list (kinds 1 and 2).
    void addLanguage(LPCTSTR code, int kind);
    void clearAddedLanguages();
    // True when the list of the kind holds the code; otherwise the code becomes the list's first
    // entry, when there is one.
    bool checkLanguage(CString& code, int kind);

    const CString& nodeFile() const { return m_nodeFile; }
    CStringList& regions() { return m_regions; }
    // Empties every list (for tests).
    void clear();

private:
    CString m_nodeFile;
    CStringList m_fileDisplay;
    CStringList m_filePrint;
    CStringList m_addedDisplay;
    CStringList m_addedPrint;
    CStringList m_regions;
};

// The global filter.
CLangFilter* getLangFilter();

// Removes from codes every code that the node's "PrintLang" value does not hold (compared in
// lower case), with the entry at the same place of parallel; keeps everything when the file
// cannot be read, the leaf is missing or its first field is "*".
void filterPrintLanguagesByFile(CStringList& codes, CStringList& parallel, LPCTSTR nodeFile, LPCTSTR nodeName);
// The same for regions with the leaf "Region": a region counts by its first three letters.
void filterRegionsByFile(CStringList& regions, LPCTSTR nodeFile, LPCTSTR nodeName);

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kLanguageFilterState;
