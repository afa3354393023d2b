/*
 * Makes system cursor handles by arithmetic, base plus id, so systemCursorId can turn a handle
 * back into its id without a table. Named cursors of an instance go to the installed loader
 * instead. defaultSetCursor picks a cursor from the hit code and sets it through the Cursors
 * object, which holds the current cursor and the wait count.
 */
#include "platform/win/Cursors.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/ShellCalls.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <iterator>

namespace dzt::win {

namespace {

// The arrow's id 32512 is 0x7F00, so its handle key is 0x63000 + 0x7F00 = 0x6AF00.
constexpr std::uintptr_t kCursorBase = 0x63000;
constexpr WORD kFirstId = 32512, kLastId = 32651;

// The ids have gaps (32517 to 32641, and 32647), so a check against kFirstId and kLastId alone
// would let wrong ones through.
bool isSystemCursorId(WORD id)
{
    static constexpr WORD kIds[]
        = { 32512, 32513, 32514, 32515, 32516, 32642, 32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651 };
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

Cursors* g_cursors = nullptr;
ModuleCursorLoader g_plainLoader;
ModuleCursorLoader* g_loader = &g_plainLoader;

} // namespace

ModuleCursorLoader::~ModuleCursorLoader() = default;

HCURSOR ModuleCursorLoader::load(HINSTANCE, LPCTSTR)
{
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// Only the pointer is kept: the loader must outlive its installation, and the caller still owns
// it.
void installModuleCursorLoader(ModuleCursorLoader* loader)
{
    g_loader = loader ? loader : &g_plainLoader;
}

bool defaultSetCursor(HWND h, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowManager::instance().find(h);
    if (!w)
        return false;
    // A parent that is itself a child asks its own parent the same way in default processing, so
    // the outermost window can decide first.
    if (w->parent && (w->style & WS_CHILD) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
        return true;
    // The cast through short keeps the sign: a low word of 0xFFFE becomes -2, which is HTERROR,
    // where a plain widening would give 65534.
    const auto hit = static_cast<LRESULT>(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    const UINT mouse = HIWORD(static_cast<DWORD_PTR>(lParam));
    if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN || mouse == WM_NCLBUTTONDOWN
            || mouse == WM_NCRBUTTONDOWN || mouse == WM_NCMBUTTONDOWN)
            MessageBeep(0);
        return false;
    }
    if (Cursors::instance().waitCount() > 0) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        return true;
    }
    LPCTSTR id = IDC_ARROW;
    switch (hit) {
    case HTCLIENT:
        // Looked up again because the parent's handler, run by SendMessage above, may have
        // destroyed the window.
        if (!(w = WindowManager::instance().find(h)) || !w->windowClass->cursor)
            return false;
        SetCursor(w->windowClass->cursor);
        return true;
    case HTLEFT:
    case HTRIGHT:
        id = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        id = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        id = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        id = IDC_SIZENESW;
        break;
    default:
        break;
    }
    SetCursor(LoadCursor(nullptr, id));
    return true;
}

LPCTSTR systemCursorId(HCURSOR cursor)
{
    const std::uintptr_t key = keyFromHandle(cursor);
    // The range is checked before narrowing to WORD, since a far larger key could wrap onto a
    // valid id.
    if (key < kCursorBase + kFirstId || key > kCursorBase + kLastId
        || !isSystemCursorId(static_cast<WORD>(key - kCursorBase)))
        return nullptr;
    return MAKEINTRESOURCE(static_cast<WORD>(key - kCursorBase));
}

Cursors& Cursors::instance()
{
    if (!g_cursors)
        g_cursors = new Cursors();
    return *g_cursors;
}

void Cursors::resetForTests()
{
    instance() = Cursors();
}

HCURSOR Cursors::set(HCURSOR cursor)
{
    HCURSOR old = m_current;
    m_current = cursor;
    return old;
}

// Only the outermost wait saves the cursor. With two nested waits the count goes 1, 2, 1, 0, and
// m_beforeWait comes back at 0; saving on each begin would bring back the wait cursor itself.
void Cursors::beginWait()
{
    if (m_waitCount++ == 0)
        m_beforeWait = m_current;
    ++m_waitsBegun;
    m_current = LoadCursor(nullptr, IDC_WAIT);
}

void Cursors::endWait()
{
    if (m_waitCount == 0)
        return;
    if (--m_waitCount == 0)
        m_current = m_beforeWait;
}

} // namespace dzt::win

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name)
{
    const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (instance && name)
        return dzt::win::g_loader->load(instance, name);
    // A real string pointer may have low bits that look like an id, so IS_INTRESOURCE has to hold
    // as well.
    if (!IS_INTRESOURCE(name) || !dzt::win::isSystemCursorId(id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return handleFromKey<HCURSOR>(dzt::win::kCursorBase + id);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    return dzt::win::Cursors::instance().set(cursor);
}

HCURSOR GetCursor()
{
    return dzt::win::Cursors::instance().current();
}

constinit const dzt::StateRegistration kCursorsState { "cursors", nullptr, nullptr, &dzt::win::Cursors::resetForTests };
