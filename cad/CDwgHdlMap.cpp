/*
 * Keeps handles and elements findable from each other, with one record per drawing and separate
 * maps per category. A record links itself into a global list when constructed and leaves it when
 * destroyed. setHandle and forget change byHandle and byElement together, and the other methods
 * rely on the two mirroring each other. Loading calls readProNode and then mergeIntoExisting,
 * which may delete the record; saving calls writeProNode. Elements are held as raw pointers, so
 * their entries have to be forgotten before an element is deleted.
 */
#include "cad/CDwgHdlMap.h"

#include "model/element/CProElement.h"
#include "model/element/ElementIdRegistry.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

namespace {

// The list owns its records: clearDwgHdlMaps deletes them, so a record must come from new.
CDwgHdlMap* g_head = nullptr;

// Indexed by Category, so the order has to follow the enum. The names are used for both writing
// and reading; changing one would make the entries in saved projects unrecognised.
constexpr const char16_t* kCategoryNames[CDwgHdlMap::kCategoryCount] = { u"EH3D", u"EB3D", u"EH2D", u"EB2D" };

} // namespace

// m_next takes the old head before the body makes this record the new one. Null names become empty
// strings.
CDwgHdlMap::CDwgHdlMap(LPCTSTR drawingName, LPCTSTR drawingId)
    : m_drawingName(drawingName ? drawingName : u"")
    , m_drawingId(drawingId ? drawingId : u"")
    , m_next(g_head)
{
    g_head = this;
}

CDwgHdlMap::~CDwgHdlMap()
{
    unlink();
}

void CDwgHdlMap::unlink()
{
    if (g_head == this) {
        g_head = m_next;
    } else {
        // The list has no back links, so the predecessor is searched from the head. A record that
        // is not in the list changes nothing.
        for (CDwgHdlMap* map = g_head; map; map = map->m_next) {
            if (map->m_next == this) {
                map->m_next = m_next;
                break;
            }
        }
    }
    m_next = nullptr;
}

CDwgHdlMap* CDwgHdlMap::first()
{
    return g_head;
}

// The search starts at the newest record and the first match wins. A record made here has an id
// but no drawing name, and it belongs to the list, not to the caller.
CDwgHdlMap* CDwgHdlMap::forDrawing(const CString& drawingId, bool create)
{
    for (CDwgHdlMap* map = g_head; map; map = map->m_next) {
        if (map->m_drawingId == drawingId)
            return map;
    }
    return create ? new CDwgHdlMap(nullptr, drawingId) : nullptr;
}

// Clears both sides before adding. With A at "1F" and B at "2A", setting A to "2A" drops both old
// pairs and leaves A at "2A" and B without a handle. It covers this record alone; other drawings
// are left to the caller. The handle passed must not be the stored string of the same element,
// since forget destroys that.
void CDwgHdlMap::setHandle(Category category, CProElement* element, const CString& handle)
{
    Entries& entries = m_entries[category];
    forget(category, element);
    // A handle names one element: the one it named before loses it.
    auto old = entries.byHandle.find(std::u16string(handle.view()));
    if (old != entries.byHandle.end()) {
        // The element side goes first, because its key is read through the iterator that the next
        // line invalidates.
        entries.byElement.erase(old->second);
        entries.byHandle.erase(old);
    }
    entries.byHandle.emplace(std::u16string(handle.view()), element);
    entries.byElement[element] = handle;
}

// The pointer leads into the map and is valid until the entry is forgotten or replaced; copy the
// text to keep it longer.
const CString* CDwgHdlMap::handleOf(Category category, const CProElement* element) const
{
    const auto& byElement = m_entries[category].byElement;
    auto it = byElement.find(element);
    return it == byElement.end() ? nullptr : &it->second;
}

CProElement* CDwgHdlMap::elementOf(Category category, const CString& handle) const
{
    const auto& byHandle = m_entries[category].byHandle;
    auto it = byHandle.find(std::u16string(handle.view()));
    return it == byHandle.end() ? nullptr : it->second;
}

bool CDwgHdlMap::forget(Category category, const CProElement* element)
{
    Entries& entries = m_entries[category];
    auto it = entries.byElement.find(element);
    if (it == entries.byElement.end())
        return false;
    // The handle text is stored in the entry that the next line erases, so byHandle has to be
    // cleaned first.
    entries.byHandle.erase(std::u16string(it->second.view()));
    entries.byElement.erase(it);
    return true;
}

// byElement needs no check, as it mirrors byHandle. A record with a name and id but no entries
// counts as empty and is not saved.
bool CDwgHdlMap::empty() const
{
    for (const Entries& entries : m_entries) {
        if (!entries.byHandle.empty() || !entries.unresolved.empty())
            return false;
    }
    return true;
}

bool CDwgHdlMap::readProNode(CProNodeBase* node, bool)
{
    if (!node)
        return true;
    // Takes the first attribute each time; removing it at the end of the body is what moves the
    // loop on. Attributes with unknown names are dropped the same way.
    while (CProAttBase* attribute = node->getFirstAttribute()) {
        const std::u16string_view name = attribute->getName().view();
        dzt::AttValueReader reader(attribute->getValue().c_str());
        if (name == u"Drawing") {
            reader.getText(m_drawingName, true);
            reader.getText(m_drawingId, true);
        } else {
            for (int category = 0; category < kCategoryCount; ++category) {
                if (name != kCategoryNames[category])
                    continue;
                int id = 0;
                CString handle;
                reader.getInt(id, true);
                reader.getText(handle, true);
                // An entry without a handle is skipped; the break leaves just the category loop,
                // so the attribute is still removed.
                if (handle.IsEmpty())
                    break;
                // Goes through setHandle, so if a handle or an element occurs twice in a category,
                // the later entry replaces the earlier one.
                if (CProElement* element = getElementById(static_cast<DWORD>(id)))
                    setHandle(static_cast<Category>(category), element, handle);
                else
                    m_entries[category].unresolved.emplace_back(static_cast<DWORD>(id), handle);
                break;
            }
        }
        node->removeAttribute(attribute);
    }
    delete node;
    return true;
}

// The record may be gone on return, so the caller must not touch it afterwards.
void CDwgHdlMap::mergeIntoExisting()
{
    CDwgHdlMap* found = nullptr;
    for (CDwgHdlMap* map = g_head; map; map = map->m_next) {
        if (map != this && map->m_drawingName == m_drawingName && map->m_drawingId == m_drawingId) {
            found = map;
            break;
        }
    }
    if (!found)
        return;
    for (int category = 0; category < kCategoryCount; ++category) {
        // Where both records know the same handle or element, the entry of this record wins. The
        // cast is sound because setHandle stored these pointers from non-const ones.
        for (const auto& [element, handle] : m_entries[category].byElement)
            found->setHandle(static_cast<Category>(category), const_cast<CProElement*>(element), handle);
        auto& unresolved = found->m_entries[category].unresolved;
        for (const auto& entry : m_entries[category].unresolved)
            unresolved.push_back(entry);
    }
    // The destructor takes the record out of the list.
    delete this;
}

// The caller owns the returned node. The order of the fields, name then id and id then handle,
// must match the reads in readProNode.
CProNodeBase* CDwgHdlMap::writeProNode() const
{
    if (empty())
        return nullptr;
    auto* node = new CProNodeBase(u"DwgHdlMap");
    {
        dzt::AttValueWriter writer;
        writer.addText(m_drawingName);
        writer.addText(m_drawingId);
        writer.takeInto(*node->addAttribute(u"Drawing", u""));
    }
    for (int category = 0; category < kCategoryCount; ++category) {
        auto write = [node, category](DWORD id, const CString& handle) {
            dzt::AttValueWriter writer;
            writer.addInt(static_cast<int>(id));
            writer.addText(handle);
            writer.takeInto(*node->addAttribute(kCategoryNames[category], u""));
        };
        // The id is asked of the element at this moment, so the element must still exist. The map
        // yields the handles sorted, so unchanged entries are written in the same order each time.
        for (const auto& [handle, element] : m_entries[category].byHandle)
            write(element->getId(), CString(std::u16string_view(handle)));
        for (const auto& [id, handle] : m_entries[category].unresolved)
            write(id, handle);
    }
    return node;
}

void clearDwgHdlMaps()
{
    // Each delete unlinks the record and so moves g_head on, which ends the loop.
    while (g_head)
        delete g_head;
}

// The list starts empty; what is left at unload goes with it.
constinit const dzt::StateRegistration kDwgHdlMapsState { "cad handle maps", +[] {}, &clearDwgHdlMaps,
    &clearDwgHdlMaps };
