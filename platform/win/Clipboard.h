#pragma once
// The clipboard of the process: formats with data in global memory blocks
// (platform/win/GlobalMemory.h), opened by one owner at a time, and the table
// of registered clipboard formats (ids from 0xC000, one id per name, names
// compared without regard to case). Data put on the clipboard belongs to it
// and is freed when the clipboard is emptied or the format is replaced.

#include "platform/core/StateRegistration.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/win/GlobalMemory.h"

#include <map>
#include <string>
#include <vector>

constexpr UINT CF_TEXT = 1, CF_BITMAP = 2, CF_OEMTEXT = 7, CF_UNICODETEXT = 13;

// FALSE when another owner has the clipboard open.
BOOL OpenClipboard(HWND owner);
// FALSE when the clipboard is not open.
BOOL CloseClipboard();
// Frees all data and makes the opener the owner; FALSE when the clipboard is not open.
BOOL EmptyClipboard();
// Puts the block under the format (replacing and freeing what was there) and
// answers it; null when the clipboard is not open, the block is unknown or the format is 0.
HANDLE SetClipboardData(UINT format, HANDLE mem);
// The block under the format; null when the clipboard is not open or the format has no data.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The id of a name (the same for equal names whatever their case); 0 for a
// null or empty name and once the range up to 0xFFFF is used up.
UINT RegisterClipboardFormat(LPCTSTR name);
// Copies the registered name (NUL-terminated, cut to the buffer) and answers
// its length; 0 for an id that is not registered.
int GetClipboardFormatName(UINT format, LPTSTR buffer, int maxCount);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace dzt::win {

class Clipboard {
public:
    static Clipboard& instance();
    // Empties and closes the clipboard and forgets the registered formats.
    static void resetForTests();

    bool open(HWND owner);
    bool close();
    bool empty();
    HANDLE setData(UINT format, HANDLE mem);
    HANDLE getData(UINT format) const;
    bool hasFormat(UINT format) const;
    UINT registerFormat(LPCTSTR name);
    std::u16string formatName(UINT format) const;
    int formatCount() const { return static_cast<int>(m_data.size()); }
    HWND owner() const { return m_owner; }
    HWND openedBy() const { return m_isOpen ? m_openedBy : nullptr; }
    bool isOpen() const { return m_isOpen; }

private:
    Clipboard() = default;
    void freeAll();

    std::map<UINT, HGLOBAL> m_data;
    bool m_isOpen = false;
    HWND m_openedBy = nullptr;
    HWND m_owner = nullptr;
};

} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kClipboardState;
