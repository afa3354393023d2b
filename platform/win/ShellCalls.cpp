/*
 * Answers beeps, help calls and shell commands by writing each one down instead of carrying it
 * out. Every entry point fills a ShellCall, moves it into the one shared list and returns a fixed
 * answer, so a caller cannot learn of a failure. The list keeps the order of the calls until it is
 * cleared.
 */
#include "platform/win/ShellCalls.h"

namespace dzt::win {

namespace {

ShellCalls* g_calls = nullptr;

// A string cannot be built from a null pointer, so null becomes empty text; the record then shows
// null and empty arguments alike. The text is copied, so it outlives the caller's buffer.
std::u16string textOf(LPCTSTR s)
{
    return s ? std::u16string(s) : std::u16string();
}

// The help commands whose data is a text rather than a number.
bool winHelpTakesText(UINT command)
{
    return command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND;
}

// HH_HELP_FINDER has the same value 0 as HH_DISPLAY_TOPIC and so counts as text too.
bool htmlHelpTakesText(UINT command)
{
    return command == HH_DISPLAY_TOPIC || command == HH_DISPLAY_TOC || command == HH_DISPLAY_INDEX;
}

} // namespace

ShellCalls& ShellCalls::instance()
{
    if (!g_calls)
        g_calls = new ShellCalls();
    return *g_calls;
}

void ShellCalls::resetForTests()
{
    instance().clear();
}

} // namespace dzt::win

using dzt::win::ShellCall;
using dzt::win::ShellCallKind;

BOOL MessageBeep(UINT type)
{
    ShellCall call;
    call.kind = ShellCallKind::Beep;
    call.code = type;
    dzt::win::ShellCalls::instance().record(std::move(call));
    return TRUE;
}

BOOL WinHelp(HWND window, LPCTSTR file, UINT command, ULONG_PTR data)
{
    ShellCall call;
    call.kind = ShellCallKind::WinHelp;
    call.window = window;
    call.code = command;
    call.file = dzt::win::textOf(file);
    // For a text command, data must be null or point to a zero-terminated string, since it is read
    // here. Other commands keep the bare number: HELP_CONTEXT with 7 gives data 7 and empty text.
    if (dzt::win::winHelpTakesText(command))
        call.text = dzt::win::textOf(reinterpret_cast<LPCTSTR>(data));
    else
        call.data = data;
    dzt::win::ShellCalls::instance().record(std::move(call));
    return TRUE;
}

HWND HtmlHelp(HWND window, LPCTSTR file, UINT command, DWORD_PTR data)
{
    ShellCall call;
    call.kind = ShellCallKind::HtmlHelp;
    call.window = window;
    call.code = command;
    call.file = dzt::win::textOf(file);
    if (dzt::win::htmlHelpTakesText(command))
        call.text = dzt::win::textOf(reinterpret_cast<LPCTSTR>(data));
    else
        call.data = data;
    dzt::win::ShellCalls::instance().record(std::move(call));
    return nullptr;
}

HINSTANCE ShellExecute(HWND window, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, INT show)
{
    ShellCall call;
    call.kind = ShellCallKind::ShellExecute;
    call.window = window;
    call.text = dzt::win::textOf(operation);
    call.file = dzt::win::textOf(file);
    call.parameters = dzt::win::textOf(parameters);
    call.directory = dzt::win::textOf(directory);
    call.show = show;
    dzt::win::ShellCalls::instance().record(std::move(call));
    return handleFromKey<HINSTANCE>(42);
}

constinit const dzt::StateRegistration kShellCallsState { "shell calls", nullptr, nullptr,
    &dzt::win::ShellCalls::resetForTests };
