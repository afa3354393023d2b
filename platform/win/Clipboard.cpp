/*
 * Keeps one map from format to memory block, and the Win32-style functions at the end forward to
 * it. A writer opens the clipboard, empties it to become owner, sets its data and closes it.
 * Setting, reading and emptying fail while it is closed, but asking for a format, the count or the
 * owner does not need it open. Format names live in AtomTable, not here.
 */
#include "platform/win/Clipboard.h"

#include "platform/win/AtomTable.h"

#include <algorithm>

namespace dzt::win {

Clipboard& Clipboard::instance()
{
    static Clipboard clipboard;
    return clipboard;
}

void Clipboard::resetForTests()
{
    auto& c = instance();
    c.freeAll();
    c.m_isOpen = false;
    c.m_openedBy = nullptr;
    c.m_owner = nullptr;
}

void Clipboard::freeAll()
{
    for (auto& [format, mem] : m_data)
        GlobalFree(mem);
    m_data.clear();
}

// Opens are not counted: the same owner may open again, and a single close ends both.
bool Clipboard::open(HWND owner)
{
    if (m_isOpen && m_openedBy != owner)
        return false;
    m_isOpen = true;
    m_openedBy = owner;
    return true;
}

bool Clipboard::close()
{
    if (!m_isOpen)
        return false;
    m_isOpen = false;
    m_openedBy = nullptr;
    return true;
}

// The new owner is whatever was passed to open, so opening with a null window leaves the clipboard
// without an owner.
bool Clipboard::empty()
{
    if (!m_isOpen)
        return false;
    freeAll();
    m_owner = m_openedBy;
    return true;
}

// On success the block passes to the clipboard; on null the caller still has to free it.
// GlobalSize answers 0 for an unknown handle and for a zero-byte block, so both are refused.
HANDLE Clipboard::setData(UINT format, HANDLE mem)
{
    auto block = static_cast<HGLOBAL>(mem);
    // Data rendered on request is not offered: a null block puts nothing.
    if (!m_isOpen || format == 0 || !block || GlobalSize(block) == 0)
        return nullptr;
    auto it = m_data.find(format);
    if (it != m_data.end()) {
        // Putting the same block under its format again must not free it, or the map would keep a
        // stale handle.
        if (it->second != block)
            GlobalFree(it->second);
        it->second = block;
    } else {
        m_data.emplace(format, block);
    }
    return mem;
}

// The block stays the clipboard's: its handle goes stale once the clipboard is emptied or the
// format gets another block.
HANDLE Clipboard::getData(UINT format) const
{
    if (!m_isOpen)
        return nullptr;
    auto it = m_data.find(format);
    return it == m_data.end() ? nullptr : it->second;
}

bool Clipboard::hasFormat(UINT format) const
{
    return m_data.count(format) != 0;
}

UINT Clipboard::registerFormat(LPCTSTR name)
{
    return name ? AtomTable::instance().add(name) : 0;
}

std::u16string Clipboard::formatName(UINT format) const
{
    return AtomTable::instance().nameOf(format);
}

} // namespace dzt::win

using dzt::win::Clipboard;

BOOL OpenClipboard(HWND owner)
{
    return Clipboard::instance().open(owner) ? TRUE : FALSE;
}

BOOL CloseClipboard()
{
    return Clipboard::instance().close() ? TRUE : FALSE;
}

BOOL EmptyClipboard()
{
    return Clipboard::instance().empty() ? TRUE : FALSE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem)
{
    return Clipboard::instance().setData(format, mem);
}

HANDLE GetClipboardData(UINT format)
{
    return Clipboard::instance().getData(format);
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return Clipboard::instance().hasFormat(format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(LPCTSTR name)
{
    return Clipboard::instance().registerFormat(name);
}

int GetClipboardFormatName(UINT format, LPTSTR buffer, int maxCount)
{
    std::u16string name = Clipboard::instance().formatName(format);
    if (name.empty() || !buffer || maxCount <= 0)
        return 0;
    // One place is kept for the NUL: an 8-character name in a buffer of 5 gives n = 4, with the
    // NUL in buffer[4].
    int n = std::min(static_cast<int>(name.size()), maxCount - 1);
    std::copy_n(name.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

int CountClipboardFormats()
{
    return Clipboard::instance().formatCount();
}

HWND GetClipboardOwner()
{
    return Clipboard::instance().owner();
}

HWND GetOpenClipboardWindow()
{
    return Clipboard::instance().openedBy();
}

constinit const dzt::StateRegistration kClipboardState { "clipboard", nullptr, nullptr, &dzt::win::Clipboard::resetForTests };
