#pragma once
// Tree documents: the tagged tree of settings and data files (region maps,
// the language filter's product file, style, catalogue and VDI 3805 files).
// A document is a tree of CNode nodes holding ordered child nodes and ordered
// CLeaf leaves; a leaf has a name and a value, usually a separated record.
//
// Item names are interned: equal names share one stored text, which lives as
// long as an item or the process-wide name map holds it.

#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <memory>
#include <string_view>

class CTreeItem {
public:
    static constexpr int kNode = 1;
    static constexpr int kLeaf = 2;

    virtual ~CTreeItem();
    // kNode or kLeaf.
    virtual int getType() const = 0;
    // The UTF-16 units the item's text takes at the depth (-1: no indentation), without the NUL.
    virtual int getTextLength(int depth) const = 0;
    // Writes the item's text at the position with the leaf separator and puts a NUL behind it;
    // the position moves to that NUL.
    virtual void writeText(LPTSTR& position, int depth, TCHAR separator) const = 0;
    // Reads the item from the position and moves it behind what was read; a text the item
    // cannot take throws CExcRead, and what was read so far stays in the item.
    virtual void parse(LPCTSTR& position, TCHAR separator) = 0;
    // Writes the item to the debug output at the depth.
    virtual void dump(int depth) const = 0;

    const CString& getName() const;
    // Takes the name's interned text (an empty name is not interned).
    void setName(std::u16string_view name);

protected:
    explicit CTreeItem(LPCTSTR name);

private:
    std::shared_ptr<const CString> m_name;
};

namespace dzt::treedoc {

// The stored text of the name, entered when absent.
std::shared_ptr<const CString> internName(std::u16string_view name);
// The number of stored names.
std::size_t internedNameCount();
// Empties the name map; items keep the texts they hold.
void resetNamesForTests();

} // namespace dzt::treedoc

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kTreeDocumentNamesState;
