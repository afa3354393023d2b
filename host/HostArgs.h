#pragma once
// Arguments of the host's commands: numbers read the same in every locale, and
// the script and main window that the window commands share.

#include "host/HostApp.h"
#include "platform/sys/Clock.h"
#include "platform/win/WindowManager.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

} // namespace dzthost
