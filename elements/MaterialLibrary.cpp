/*
 * Wraps the raw library calls so that callers see CString texts and plain handles instead of
 * buffers and status codes. Wrappers that take an article or a search text turn away 0 or empty
 * input before calling. Text answers all pass through textOf, and a walk over a table keeps its
 * state in the caller's position variable.
 */
#include "elements/MaterialLibrary.h"

#include "base/locale/SiblingLibraries.h"
#include "platform/module/DelayLoad.h"

#include <cstdint>

namespace dzt::elements::matlib {

namespace {

using dzt::module::DelayImport;
using dzt::siblings::mat;

// Texts come back in the caller's buffer of that many units, ended by 0.
constexpr int kTextUnits = 512;

DelayImport<int(int*, int, const char16_t*)> g_openTable { mat, WORD(3) };
DelayImport<int(int)> g_firstPosition { mat, WORD(9) };
DelayImport<int(int, int*)> g_nextArticle { mat, WORD(8) };
// The argument order differs between calls: here the article comes before the buffer, in ordinal
// 14 after it. Two swapped ints would still compile.
DelayImport<int(int, char16_t*, int)> g_referenceText { mat, WORD(60) };
DelayImport<int(double*, int, int, int, int)> g_numericField { mat, WORD(12) };
DelayImport<int(char16_t*, int, int, int, int, int)> g_textField { mat, WORD(10) };
DelayImport<int(const char16_t*)> g_articleByReference { mat, WORD(61) };
DelayImport<int(int*, const void*, const void*, int, int)> g_articleByMaterialRef { mat, WORD(30) };
DelayImport<int(char16_t*, int, int)> g_displayText { mat, WORD(14) };
DelayImport<int(char16_t*, int, int)> g_libraryName { mat, WORD(120) };
DelayImport<int(int, char16_t*, int)> g_groupPath { mat, "dorMatGroupPath" };
DelayImport<int(const char16_t*)> g_findByName { mat, "dorMatFindByName" };
DelayImport<int(const char16_t*)> g_findByPath { mat, "dorMatFindByPath" };

template<class Call> CString textOf(Call call)
{
    // Zeroed so that a call which writes nothing, as with a missing library, gives an empty text.
    char16_t buffer[kTextUnits] = {};
    call(buffer);
    // Ends the text even if a call filled the whole buffer, so at most 511 units are kept.
    buffer[kTextUnits - 1] = 0;
    return CString(buffer);
}

} // namespace

bool openTable(LPCTSTR name, int& table)
{
    table = 0;
    // Status 0 is success, but a missing call answers 0 too, so isStub has to rule that out. It is
    // asked after the call because binding happens on first use.
    return g_openTable(&table, 0, name ? name : u"") == 0 && !g_openTable.isStub();
}

int firstPosition(int table)
{
    return g_firstPosition(table);
}

int nextArticle(int table, int& position)
{
    // A walk starts with firstPosition and hands the same variable back in until it is 0.
    return g_nextArticle(table, &position);
}

CString referenceText(int article)
{
    if (article == 0)
        return {};
    return textOf([&](char16_t* b) { g_referenceText(article, b, kTextUnits); });
}

double numericField(int table, int article, int field)
{
    double value = 0;
    // A nonzero status discards whatever was written to value; a missing call answers 0 but leaves
    // the initial 0 in place.
    if (article == 0 || g_numericField(&value, table, article, 0, field) != 0)
        return 0;
    return value;
}

CString textField(int table, int article, int field)
{
    if (article == 0)
        return {};
    return textOf([&](char16_t* b) { g_textField(b, kTextUnits, table, article, 0, field); });
}

int articleByReference(LPCTSTR reference)
{
    if (!reference || !*reference)
        return 0;
    return g_articleByReference(reference);
}

int articleByMaterialRef(const dzt::MaterialRefRecord& ref)
{
    int article = 0;
    // The status is not looked at: article keeps its 0 unless the call writes a handle.
    g_articleByMaterialRef(&article, ref.library.entry, ref.material.entry, ref.value, 0);
    return article;
}

CString displayText(int article)
{
    if (article == 0)
        return {};
    return textOf([&](char16_t* b) { g_displayText(b, kTextUnits, article); });
}

CString libraryName(int article)
{
    if (article == 0)
        return {};
    return textOf([&](char16_t* b) { g_libraryName(b, kTextUnits, article); });
}

CString groupPath(int article)
{
    if (article == 0)
        return {};
    return textOf([&](char16_t* b) { g_groupPath(article, b, kTextUnits); });
}

int findByName(LPCTSTR name)
{
    if (!name || !*name)
        return 0;
    return g_findByName(name);
}

int findByPath(LPCTSTR path)
{
    if (!path || !*path)
        return 0;
    return g_findByPath(path);
}

} // namespace dzt::elements::matlib
