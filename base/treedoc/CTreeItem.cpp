/*
 * Gives tree items their names as shared, unchangeable texts kept in one process-wide map. setName
 * cuts a name at its first NUL and takes the stored text from internName, so items that take equal
 * names while the map stands hold the same object; a null m_name stands for the empty name.
 * Emptying the map drops only its own references.
 */
#include "base/treedoc/CTreeItem.h"

#include "platform/core/CMap.h"

namespace {

using NameMap = CMap<CString, LPCTSTR, std::shared_ptr<const CString>, const std::shared_ptr<const CString>&>;

// The name map has 37 buckets, as the library has always made it.
constexpr UINT kNameBuckets = 37;

NameMap& names()
{
    static NameMap* map = [] {
        // Never deleted, so the map can still be used while other statics are destroyed at exit.
        auto* m = new NameMap;
        m->InitHashTable(kNameBuckets);
        return m;
    }();
    return *map;
}

void makeNames()
{
    (void)names();
}

void emptyNames()
{
    names().RemoveAll();
}

} // namespace

namespace dzt::treedoc {

std::shared_ptr<const CString> internName(std::u16string_view name)
{
    const CString key(name);
    // An unknown key enters a null pointer here, and the reference fills that slot.
    std::shared_ptr<const CString>& stored = names()[key.GetString()];
    if (!stored)
        stored = std::make_shared<const CString>(key);
    return stored;
}

std::size_t internedNameCount()
{
    return static_cast<std::size_t>(names().GetCount());
}

void resetNamesForTests()
{
    emptyNames();
}

} // namespace dzt::treedoc

CTreeItem::CTreeItem(LPCTSTR name)
{
    if (name)
        setName(name);
}

CTreeItem::~CTreeItem() = default;

const CString& CTreeItem::getName() const
{
    static const CString empty;
    return m_name ? *m_name : empty;
}

void CTreeItem::setName(std::u16string_view name)
{
    // A name ends at a NUL, as the text it was read from does.
    name = name.substr(0, name.find(u'\0'));
    if (name.empty())
        m_name.reset();
    else
        m_name = dzt::treedoc::internName(name);
}

constinit const dzt::StateRegistration kTreeDocumentNamesState { "tree-document names", &makeNames, &emptyNames,
    &emptyNames };
