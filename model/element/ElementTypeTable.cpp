/*
 * Answers lookups between parent type, node tag, element type and constant name by scanning one
 * constant row array from front to back, so where several rows match, the earliest wins. The
 * leading run of rows with a display key is measured at compile time and handed out as a span of
 * its own. Compile-time checks stop the build when the length of that run or the tags of a class
 * drift. Nothing here changes at run time, so the calls need no order.
 */
#include "model/element/ElementTypeTable.h"

namespace dzt::model {

namespace {

constexpr auto& kRows = kElementTypeRows;

constexpr std::size_t countRegistered()
{
    std::size_t n = 0;
    // Stops at the first row without a display key, so a keyed row placed behind an unkeyed one
    // would not be counted.
    while (n < std::size(kRows) && kRows[n].displayKey)
        ++n;
    return n;
}

constexpr std::size_t kRegistered = countRegistered();
static_assert(kRegistered == 31, "the library's module registers 31 pairs");

constexpr bool sameText(const char16_t* a, const char16_t* b)
{
    return std::u16string_view(a) == std::u16string_view(b);
}

// A class reads one tag, whatever parents it is registered under.
constexpr bool everyClassHasOneTag()
{
    for (const auto& row : kRows) {
        if (!sameText(nodeTagOfClass(row.className), row.tag))
            return false;
    }
    return true;
}
static_assert(everyClassHasOneTag(), "every row of a class gives the class's tag");

char16_t foldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

std::span<const ElementTypeRow> elementTypeTable()
{
    return kRows;
}

std::span<const ElementTypeRow> baseTypeRegistrations()
{
    return std::span<const ElementTypeRow>(kRows, kRegistered);
}

bool tagEqualsNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return false;
    // Equal units are the rule and need no folding; units that differ match
    // only as the two cases of one ASCII letter.
    for (;; ++a, ++b) {
        const char16_t x = *a;
        const char16_t y = *b;
        if (x == y) {
            // Both texts end together here. A text that is only the start of the other fails
            // below, as 0 folds to no letter.
            if (x == 0)
                return true;
            continue;
        }
        if (foldAscii(x) != foldAscii(y))
            return false;
    }
}

enProType elementTypeOfTag(enProType parent, const char16_t* tag)
{
    for (const auto& row : kRows) {
        if (row.parent == parent && tagEqualsNoCase(row.tag, tag))
            return row.type;
    }
    return PT_NONE;
}

const char16_t* nodeTagOfType(enProType type, enProType parent)
{
    // PT_NONE stands for any parent, so PT_STAMMDATEN alone gives "StammDaten", its first row, and
    // under PT_STAMMDATEN it gives "BAUSTOFFTAB2".
    for (const auto& row : kRows) {
        if (row.type == type && (parent == PT_NONE || row.parent == parent))
            return row.tag;
    }
    return nullptr;
}

const char* elementTypeName(enProType type)
{
    for (const auto& row : kRows) {
        if (row.type == type)
            return row.typeName;
    }
    return nullptr;
}

} // namespace dzt::model
