#pragma once
// Cursors: the system cursors by their ids, the current cursor and the wait
// cursor's count. While a wait cursor is begun, default processing of
// WM_SETCURSOR keeps the wait cursor; ending the last one brings back the
// cursor that was there before.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <cstdint>

// A system cursor (null instance, an IDC_ id), or a cursor of the module as the
// installed loader makes it; null with ERROR_RESOURCE_NAME_NOT_FOUND otherwise.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
// The previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace dzt::win {

// Default processing of WM_SETCURSOR: the parent is asked first; a button
// press on a disabled window (HTERROR) beeps; a wait cursor stays; the client
// area shows the class cursor, the sizing border the sizing cursors, the rest
// of the frame the arrow. Whether the cursor was set.
bool defaultSetCursor(HWND h, WPARAM wParam, LPARAM lParam);

// The IDC_ id of a system cursor; null for any other handle.
LPCTSTR systemCursorId(HCURSOR cursor);

// Cursors of modules, which the drawing layer makes; the plain loader has none.
class ModuleCursorLoader {
public:
    virtual ~ModuleCursorLoader();
    virtual HCURSOR load(HINSTANCE instance, LPCTSTR name);
};
// Null puts back the plain one.
void installModuleCursorLoader(ModuleCursorLoader* loader);

class Cursors {
public:
    static Cursors& instance();
    static void resetForTests();

    HCURSOR current() const { return m_current; }
    HCURSOR set(HCURSOR cursor);

    void beginWait();
    // Does nothing when no wait cursor is begun.
    void endWait();
    int waitCount() const { return m_waitCount; }
    // How often a wait cursor was begun since the start.
    std::uint64_t waitsBegun() const { return m_waitsBegun; }

private:
    Cursors() = default;
    HCURSOR m_current = nullptr;
    HCURSOR m_beforeWait = nullptr;
    int m_waitCount = 0;
    std::uint64_t m_waitsBegun = 0;
};

// Shows the wait cursor for its lifetime.
class WaitCursor {
public:
    WaitCursor() { Cursors::instance().beginWait(); }
    ~WaitCursor() { Cursors::instance().endWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kCursorsState;
