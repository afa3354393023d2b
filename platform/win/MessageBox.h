#pragma once
// Message boxes: each call is recorded; a queued answer (tests, the host's
// command line) ends the box at once, otherwise the box runs as a modal
// dialog (platform/controls), whose run ends with its default button when
// no script acts. A box without caption shows "Fehler", as the system's does.

#include "platform/core/StateRegistration.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Win32 button sets, icons, default buttons and answers.
constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
               MB_RETRYCANCEL = 0x5, MB_CANCELTRYCONTINUE = 0x6, MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
               MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
               MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFBUTTON4 = 0x300,
               MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000, MB_SETFOREGROUND = 0x10000,
               MB_TOPMOST = 0x40000;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
              IDTRYAGAIN = 10, IDCONTINUE = 11;

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
// The language is the system's own here.
int MessageBoxEx(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, WORD languageId);
inline int MessageBoxW(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
    return MessageBox(owner, text, caption, type);
}

namespace dzt::win {

struct MessageBoxCall {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
    int answer = 0;
};

// The buttons a box of this type offers, in order (IDOK, IDCANCEL, ...).
std::vector<int> messageBoxButtons(UINT type);
// The answer of a box whose user presses Enter.
int messageBoxDefaultAnswer(UINT type);

class MessageBoxScript {
public:
    // The process-wide script and record.
    static MessageBoxScript& instance();
    static void resetForTests();

    // Queues an answer for the next box; an answer the box does not offer is
    // replaced by the box's default.
    void pushAnswer(int answer) { m_answers.push_back(answer); }
    // Shows the box as a dialog and answers the button pressed (platform/controls
    // installs it); without one a box answers its default button.
    void setRunner(std::function<int(const MessageBoxCall&)> runner) { m_runner = std::move(runner); }
    // Sees every box as it is shown (the host prints them); may be empty.
    void setObserver(std::function<void(const MessageBoxCall&)> observer) { m_observer = std::move(observer); }
    const std::vector<MessageBoxCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); m_answers.clear(); }

    int show(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

private:
    std::deque<int> m_answers;
    std::vector<MessageBoxCall> m_calls;
    std::function<void(const MessageBoxCall&)> m_observer;
    std::function<int(const MessageBoxCall&)> m_runner;
};

} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kMessageBoxScriptState;
