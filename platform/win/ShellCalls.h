#pragma once
// Beeps, help calls and shell commands have nothing to reach here: each is
// recorded with its arguments and answered as done.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <string>
#include <vector>

constexpr UINT HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_CONTENTS = 0x0003, HELP_INDEX = 0x0003,
               HELP_HELPONHELP = 0x0004, HELP_SETINDEX = 0x0005, HELP_CONTEXTPOPUP = 0x0008, HELP_FORCEFILE = 0x0009,
               HELP_CONTEXTMENU = 0x000A, HELP_FINDER = 0x000B, HELP_WM_HELP = 0x000C, HELP_KEY = 0x0101,
               HELP_COMMAND = 0x0102, HELP_PARTIALKEY = 0x0105;
constexpr UINT HH_DISPLAY_TOPIC = 0x0000, HH_HELP_FINDER = 0x0000, HH_DISPLAY_TOC = 0x0001, HH_DISPLAY_INDEX = 0x0002,
               HH_DISPLAY_SEARCH = 0x0003, HH_HELP_CONTEXT = 0x000F, HH_CLOSE_ALL = 0x0012;

// TRUE.
BOOL MessageBeep(UINT type);
// TRUE.
BOOL WinHelp(HWND window, LPCTSTR file, UINT command, ULONG_PTR data);
// Null: no help window exists here.
HWND HtmlHelp(HWND window, LPCTSTR file, UINT command, DWORD_PTR data);
// 42, a value above 32 as the shell answers a command it carried out.
HINSTANCE ShellExecute(HWND window, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, INT show);

namespace dzt::win {

enum class ShellCallKind { Beep, WinHelp, HtmlHelp, ShellExecute };

struct ShellCall {
    ShellCallKind kind = ShellCallKind::Beep;
    HWND window = nullptr;
    UINT code = 0; // the beep's type or the help command
    std::u16string file; // help file, or the file ShellExecute opens
    std::u16string text; // the help call's text argument (a keyword or topic), or ShellExecute's operation
    ULONG_PTR data = 0; // the help call's number argument
    std::u16string parameters; // ShellExecute
    std::u16string directory; // ShellExecute
    int show = 0; // ShellExecute
};

class ShellCalls {
public:
    static ShellCalls& instance();
    static void resetForTests();

    const std::vector<ShellCall>& calls() const { return m_calls; }
    void record(ShellCall call) { m_calls.push_back(std::move(call)); }
    void clear() { m_calls.clear(); }

private:
    ShellCalls() = default;
    std::vector<ShellCall> m_calls;
};

} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kShellCallsState;
