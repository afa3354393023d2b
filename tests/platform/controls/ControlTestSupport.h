/*
 * Builds one parent window, creates controls inside it and lets tests read what the parent was
 * told and what a control draws. Each SetUp resets the shared g_parent, creates the parent and
 * then starts the message log; parentProc fills g_parent as messages arrive. A derived SetUp has
 * to call this one before it uses the parent or make().
 */
#pragma once
// A visible, active popup that holds the controls under test, with the
// message log recording and fixed text metrics (8 pixels a character, lines of 16).

#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/WinGdi.h"
#include "platform/testing/MessageLog.h"
#include "platform/testing/UserInput.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Painting.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctltest {

// What the parent saw of its controls: owner-draw records and a brush to answer.
struct ParentLog {
    // The copies outlive the message, but the device context in them is only good while
    // WM_DRAWITEM is being handled.
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<UINT> colorRequests;
    HBRUSH answer = nullptr;
    UINT measureHeight = 0; // answered to WM_MEASUREITEM when not 0
};
inline ParentLog g_parent;

inline LRESULT parentProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_DRAWITEM:
        g_parent.drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
        return TRUE;
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        // Adding the item id gives items different heights: with measureHeight 20, item 0 gets 20
        // and item 3 gets 23. With 0 the control's own height stays, and the record below holds
        // the height as answered.
        if (g_parent.measureHeight)
            m->itemHeight = g_parent.measureHeight + m->itemID;
        g_parent.measured.push_back(*m);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        g_parent.colorRequests.push_back(msg);
        if (g_parent.answer)
            return reinterpret_cast<LRESULT>(g_parent.answer);
        break;
    default:
        break;
    }
    return DefWindowProc(h, msg, w, l);
}

class ControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        // g_parent is global, so the records and answers of an earlier test would otherwise carry
        // over.
        g_parent = ParentLog {};
        dzt::gdi::setFixedMetrics(8);
        WNDCLASS wc;
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = u"CtlParent";
        RegisterClass(&wc);
        parent = CreateWindowEx(
            0, u"CtlParent", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
        // Draining the queue before the log starts keeps the parent's own creation messages out of
        // the entries.
        dzt::win::pumpUntilIdle();
        dzt::drive::MessageLog::instance().start();
    }

    HWND make(const char16_t* cls, const char16_t* text, DWORD style, int id, RECT r = { 10, 10, 110, 30 })
    {
        // For a child window the menu argument carries the control id; the default rectangle gives
        // a size of 100 by 20.
        HWND h = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
            r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
        dzt::win::pumpUntilIdle();
        return h;
    }

    // The WM_COMMAND codes the parent got from the control, in order.
    std::vector<WORD> commands(HWND control) const
    {
        std::vector<WORD> codes;
        for (const auto& e : dzt::drive::MessageLog::instance().entries())
            if (e.window == parent && e.message == WM_COMMAND && reinterpret_cast<HWND>(e.lParam) == control)
                codes.push_back(HIWORD(e.wParam));
        return codes;
    }
    void clearLog() { dzt::drive::MessageLog::instance().clear(); }

    // What the control draws when it paints all over again.
    std::vector<std::string> paintCalls(HWND control)
    {
        dzt::gdi::setWindowRecording(control, true);
        // RDW_UPDATENOW paints before the call returns, so the recorded calls are complete when
        // they are copied; recording is switched off only after that.
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        auto calls = dzt::gdi::windowRecordedCalls(control);
        dzt::gdi::setWindowRecording(control, false);
        return calls;
    }
    static bool anyStartsWith(const std::vector<std::string>& calls, const std::string& prefix)
    {
        // Searching backwards from position 0 can match only at the start of the call.
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    static std::string joined(const std::vector<std::string>& calls) { return joinedCalls(calls); }

public:
    static std::string joinedCalls(const std::vector<std::string>& calls)
    {
        std::string s;
        for (const auto& c : calls)
            s += c + "\n";
        return s;
    }

protected:
    HWND parent = nullptr;
};

} // namespace ctltest
