/*
 * Turns material entries into article handles and back around the matlib calls: reading an entry
 * starts with articleOf, finding one ends in entryOf, so a failed search comes out as the entry of
 * handle 0. For list records, the items are cleared first and filled elsewhere, and completeRead
 * then settles the rest.
 */
#include "elements/MaterialCodecLibrary.h"

#include "elements/MaterialLibrary.h"

namespace dzt::elements {

using matlib::articleOf;
using matlib::entryOf;

CString MaterialCodecLibrary::entryName(dzt::MaterialEntry entry)
{
    return matlib::displayText(articleOf(entry));
}

CString MaterialCodecLibrary::entryGroupPath(dzt::MaterialEntry entry)
{
    return matlib::groupPath(articleOf(entry));
}

bool MaterialCodecLibrary::entryReferenceText(dzt::MaterialEntry entry, CString& text)
{
    text = matlib::referenceText(articleOf(entry));
    return !text.IsEmpty();
}

dzt::MaterialEntry MaterialCodecLibrary::findByName(LPCTSTR name)
{
    return entryOf(matlib::findByName(name));
}

dzt::MaterialEntry MaterialCodecLibrary::findByPath(LPCTSTR path)
{
    // A 0 here, also given for a null or empty path, falls through to the path search.
    if (const int article = matlib::articleByReference(path))
        return entryOf(article);
    return entryOf(matlib::findByPath(path));
}

void MaterialCodecLibrary::resetItems(dzt::MaterialListRecord& record)
{
    record.items.clear();
}

void MaterialCodecLibrary::completeRead(dzt::MaterialListRecord& record, int first, int second)
{
    record.first = first;
    record.second = second;
    // Needs the items already filled; a library or material entry alone makes the record
    // non-empty.
    record.isEmpty = record.items.empty() && !record.library.entry && !record.material.entry;
}

} // namespace dzt::elements
