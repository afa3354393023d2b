#pragma once
// The calls into the material and article library dorMat100x32, by ordinal,
// bound on first use. A missing library or call answers 0, which every
// caller reads as "no table", "no article" or "no text". Article handle 0 is
// no article throughout.

#include "model/pronode/CodecServices.h"
#include "platform/core/CString.h"

namespace dzt::elements::matlib {

// The table of that name (ordinal 3); false when it is not open.
bool openTable(LPCTSTR name, int& table);
// First position in the table, 0 when empty (ordinal 9).
int firstPosition(int table);
// The article at the position; moves the position on, 0 after the last (ordinal 8).
int nextArticle(int table, int& position);
// The article's reference text (ordinal 60).
CString referenceText(int article);
// A numeric field of the article's record (ordinal 12); 0 when none.
double numericField(int table, int article, int field);
// A text field of the article's record (ordinal 10).
CString textField(int table, int article, int field);
// The article of a reference text, 0 when unknown (ordinal 61).
int articleByReference(LPCTSTR reference);
// The article of a layer's material reference (ordinal 30).
int articleByMaterialRef(const dzt::MaterialRefRecord& ref);
// The article's display text (ordinal 14).
CString displayText(int article);
// The name of the library part that holds the article (ordinal 120).
CString libraryName(int article);
// By name, for the codec's entries: the article's group path, the article of a name
// (which may carry its group path) and of a path below the library's root.
CString groupPath(int article);
int findByName(LPCTSTR name);
int findByPath(LPCTSTR path);

// The codec's material entries are article handles.
inline dzt::MaterialEntry entryOf(int article)
{
    return reinterpret_cast<dzt::MaterialEntry>(static_cast<std::intptr_t>(article));
}
inline int articleOf(dzt::MaterialEntry entry)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(entry));
}

} // namespace dzt::elements::matlib
