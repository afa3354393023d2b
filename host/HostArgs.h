#pragma once
// Arguments of the host's commands: numbers read the same in every locale, and
// the script and main window that the window commands share.

#include "base/locale/CLangResourceGuard.h"
#include "base/locale/TranslationState.h"
#include "host/HostApp.h"
#include "platform/controls/Dialogs.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/Resources.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ActionScript.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace dzthost {

// The whole argument as a decimal integer; false for anything else.
inline bool parseLong(const std::string& text, long& out)
{
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// The value of --fixed-metrics: a character width from 0 to 200; false with the message.
inline bool parseFixedMetrics(const char* command, const std::string& text, int& advance, std::string& error)
{
    long n = 0;
    if (!parseLong(text, n) || n < 0 || n > 200) {
        error = std::string(command) + ": --fixed-metrics: '" + text + "' is not a width from 0 to 200";
        return false;
    }
    advance = static_cast<int>(n);
    return true;
}

// Sets a clock that only the script moves on, for the command's lifetime.
class StillClock {
public:
    StillClock() { dzt::sys::setClock(&m_clock); }
    ~StillClock() { dzt::sys::setClock(nullptr); }
    StillClock(const StillClock&) = delete;
    StillClock& operator=(const StillClock&) = delete;

private:
    dzt::sys::ManualClock m_clock;
};

// The whole argument as a number (a decimal point, an exponent); false for anything else.
inline bool parseDouble(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// "r,g,b" with each channel a whole number from 0 to 255; false for anything else.
inline bool parseColor(const std::string& text, COLORREF& out)
{
    long channel[3] = {};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find(',', start) : text.size();
        if (end == std::string::npos || !parseLong(text.substr(start, end - start), channel[i]) || channel[i] < 0
            || channel[i] > 255)
            return false;
        start = end + 1;
    }
    out = RGB(static_cast<BYTE>(channel[0]), static_cast<BYTE>(channel[1]), static_cast<BYTE>(channel[2]));
    return true;
}

// The text of the script file (none when no path is given); false, with the
// message printed, when the file cannot be read.
inline bool readScriptArgument(const std::string& path, const char* command, std::string& script)
{
    script.clear();
    if (path.empty())
        return true;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        std::fprintf(stderr, "dzthost: %s: cannot read the script '%s'\n", command, path.c_str());
        return false;
    }
    script = text.str();
    return true;
}

// The error on standard error, after the host's name.
inline void printError(const dzt::Error& error)
{
    std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(error.toString().view()).c_str());
}

// The actions of the script file (none when no path is given); false, with the
// message printed, when the file cannot be read or a line of it is wrong.
inline bool readScriptActions(const std::string& path, const char* command, std::vector<dzt::drive::Action>& actions)
{
    std::string script;
    if (!readScriptArgument(path, command, script))
        return false;
    auto read = dzt::drive::readActionScript(script, path);
    if (read.isError()) {
        printError(read.error());
        return false;
    }
    actions = std::move(read.value());
    return true;
}

// Whether the modal run that ends is the outermost one, not that of a box inside it.
inline bool isOutermostRun(HWND dialog)
{
    return dzt::controls::modalRuns().empty() || dzt::controls::modalRuns().front() == dialog;
}

// The exit status of a modal run that is over, the message printed: 2 when its
// script failed, 1 when its picture could not be written, else 0.
inline int runStatus(const std::optional<dzt::Error>& scriptError, const std::optional<dzt::Error>& shotError)
{
    if (scriptError) {
        printError(*scriptError);
        return 2;
    }
    if (shotError) {
        printError(*shotError);
        return 1;
    }
    return 0;
}

// The display's depth and high-contrast scheme a command sets before the colour update.
struct DisplayOptions {
    long bpp = -1; // -1: as it is
    std::string contrast; // "black", "white" or empty
};

// --bpp N (1 to 32) or --high-contrast black|white into o; false with the message.
inline bool parseDisplayOption(
    const char* command, const std::string& option, const std::string& v, DisplayOptions& o, std::string& error)
{
    if (option == "--bpp") {
        if (parseLong(v, o.bpp) && o.bpp >= 1 && o.bpp <= 32)
            return true;
        error = std::string(command) + ": --bpp takes a depth from 1 to 32, not '" + v + "'";
        return false;
    }
    if (v == "black" || v == "white") {
        o.contrast = v;
        return true;
    }
    error = std::string(command) + ": --high-contrast takes black or white, not '" + v + "'";
    return false;
}

// Sets the system's depth and contrast (the scheme's window and text colours with it).
inline void applyDisplayOptions(const DisplayOptions& o)
{
    auto& settings = dzt::win::SystemSettings::instance();
    if (o.bpp > 0)
        settings.setBitsPerPixel(static_cast<int>(o.bpp));
    if (!o.contrast.empty()) {
        const bool black = o.contrast == "black";
        const std::pair<int, COLORREF> colors[] = { { COLOR_WINDOW, black ? RGB(0, 0, 0) : RGB(255, 255, 255) },
            { COLOR_WINDOWTEXT, black ? RGB(255, 255, 255) : RGB(0, 0, 0) } };
        settings.setColors(colors);
        settings.setHighContrast(true, black ? u"High Contrast Black" : u"High Contrast White");
    }
}

// The running host with its main window; null, with the message printed, when it did not start.
inline HostApp* startedHost()
{
    HostApp* app = HostApp::current();
    if (!app || !IsWindow(app->mainWindow())) {
        std::fprintf(stderr, "dzthost: the host did not start\n");
        return nullptr;
    }
    return app;
}

// The resource module a command's MODULE argument names: a file loaded as data,
// or "lang", the current language module with the language's resources in
// front for the command. finish() gives it back before the command returns.
class CommandModule {
public:
    CommandModule(const char* command, const std::string& name)
        : m_command(command)
        , m_name(name)
    {
        if (name == "lang") {
            m_guard = std::make_unique<CLangResourceGuard>();
            m_module = languageModuleHandle();
        } else {
            m_module = LoadLibraryEx(dzt::fromUtf8(name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
            m_loaded = m_module != nullptr;
        }
        if (!m_module)
            std::fprintf(stderr, "dzthost: %s: '%s' cannot be loaded\n", command, name.c_str());
    }
    ~CommandModule() { finish(0); }
    CommandModule(const CommandModule&) = delete;
    CommandModule& operator=(const CommandModule&) = delete;

    // Null when it could not be loaded (the message is printed then).
    HMODULE handle() const { return m_module; }

    // The bytes of dialog template id; empty, with the message printed, when the module has none.
    std::string_view dialogTemplate(long id) const
    {
        const std::string_view bytes = dzt::module::resourceBytes(m_module, MAKEINTRESOURCE(id), RT_DIALOG);
        if (bytes.empty())
            std::fprintf(stderr, "dzthost: %s: template %ld not found in '%s'\n", m_command, id, m_name.c_str());
        return bytes;
    }

    // Frees a loaded file, then drops the language's resources; passes status on.
    int finish(int status)
    {
        if (m_loaded)
            FreeLibrary(m_module);
        m_loaded = false;
        m_guard.reset();
        return status;
    }

private:
    const char* m_command;
    std::string m_name;
    std::unique_ptr<CLangResourceGuard> m_guard;
    HMODULE m_module = nullptr;
    bool m_loaded = false;
};

} // namespace dzthost
