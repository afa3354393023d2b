/*
 * Answers questions about the user, language, environment and well-known folders, in the form of
 * Windows calls on a POSIX system. The global functions check their arguments, get the value from
 * dzt::sys or the locale variables, and copy text out through copyOut. Path and user name queries
 * look for an override first and ask the system only when there is none. The overrides are shared
 * by all threads under one mutex, while the last error belongs to each thread.
 */
#include "platform/sys/SystemInfo.h"

#include "platform/core/Utf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The functions here set this only when they fail and do not clear it on success, so it means
// something only right after a failure.
thread_local DWORD t_lastError = 0;

// Guards both overrides below. It is not recursive: code holding it must not call pathOverride or
// userName.
std::mutex g_mutex;
std::map<dzt::sys::PathKind, std::filesystem::path> g_pathOverrides;
std::optional<std::u16string> g_userNameOverride;

// Returns a copy, so the caller can use the path after the lock is released while another thread
// changes the map.
std::optional<std::filesystem::path> pathOverride(dzt::sys::PathKind kind)
{
    std::lock_guard lock(g_mutex);
    auto it = g_pathOverrides.find(kind);
    if (it == g_pathOverrides.end())
        return std::nullopt;
    return it->second;
}

// An empty string becomes "/", the root, so a caller for whom empty means "none" has to test for
// that first.
std::string withTrailingSlash(std::string s)
{
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

// The lookup compares a lower-case language and an upper-case country, so rows must be written
// that way. An empty country also matches a locale that names none.
struct LangRow {
    const char* language; // ISO 639-1
    const char* country; // ISO 3166 or "" for the language's main form
    LANGID id;
};

// The common languages of the product family's markets; the first row of a
// language is its main form.
constexpr LangRow kLanguages[] = {
    { "de", "", 0x0407 },
    { "de", "AT", 0x0C07 },
    { "de", "CH", 0x0807 },
    { "de", "LU", 0x1007 },
    { "de", "LI", 0x1407 },
    { "en", "", 0x0409 },
    { "en", "GB", 0x0809 },
    { "en", "AU", 0x0C09 },
    { "en", "CA", 0x1009 },
    { "en", "IE", 0x1809 },
    { "fr", "", 0x040C },
    { "fr", "BE", 0x080C },
    { "fr", "CA", 0x0C0C },
    { "fr", "CH", 0x100C },
    { "fr", "LU", 0x140C },
    { "it", "", 0x0410 },
    { "it", "CH", 0x0810 },
    { "es", "", 0x0C0A },
    { "es", "MX", 0x080A },
    { "nl", "", 0x0413 },
    { "nl", "BE", 0x0813 },
    { "pt", "", 0x0816 },
    { "pt", "BR", 0x0416 },
    { "pl", "", 0x0415 },
    { "cs", "", 0x0405 },
    { "sk", "", 0x041B },
    { "sl", "", 0x0424 },
    { "hr", "", 0x041A },
    { "sr", "", 0x081A },
    { "hu", "", 0x040E },
    { "ro", "", 0x0418 },
    { "bg", "", 0x0402 },
    { "ru", "", 0x0419 },
    { "uk", "", 0x0422 },
    { "tr", "", 0x041F },
    { "el", "", 0x0408 },
    { "da", "", 0x0406 },
    { "sv", "", 0x041D },
    { "fi", "", 0x040B },
    { "nb", "", 0x0414 },
    { "no", "", 0x0414 },
    { "nn", "", 0x0814 },
    { "is", "", 0x040F },
    { "et", "", 0x0425 },
    { "lv", "", 0x0426 },
    { "lt", "", 0x0427 },
    { "zh", "", 0x0804 },
    { "zh", "TW", 0x0404 },
    { "ja", "", 0x0411 },
    { "ko", "", 0x0412 },
    { "ar", "", 0x0401 },
    { "he", "", 0x040D },
};

// The first variable that is set and not empty wins, in the order POSIX gives them. "C" has no row
// in the table and so leads to the default language.
const char* localeName()
{
    for (const char* var : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* v = std::getenv(var);
        if (v && *v)
            return v;
    }
    return "C";
}

// An exact name wins over one that differs in case. The empty result stands for both a missing
// variable and an empty one.
std::u16string environmentValue(std::u16string_view name)
{
    std::string narrow = dzt::toUtf8(name);
    if (const char* v = std::getenv(narrow.c_str()))
        return dzt::fromUtf8(v);
    // Windows does not care about the case of a variable's name.
    const std::u16string upper = dzt::upperCase(name);
    // The environ pointer itself can be null, for instance after clearenv.
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq)
            continue;
        if (dzt::upperCase(dzt::fromUtf8(std::string_view(*e, eq - *e))) == upper)
            return dzt::fromUtf8(eq + 1);
    }
    return {};
}

bool environmentHas(std::u16string_view name)
{
    std::string narrow = dzt::toUtf8(name);
    // Asked directly because environmentValue cannot tell a variable set to nothing from a missing
    // one.
    if (std::getenv(narrow.c_str()))
        return true;
    return !environmentValue(name).empty();
}

// Copies text with its terminator into a buffer of size units when it fits;
// answers the units needed including the terminator.
DWORD copyOut(const std::u16string& text, LPTSTR buffer, DWORD size)
{
    // "abc" needs 4 units. When the buffer is smaller, nothing is written, not even a terminator.
    DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (buffer && size >= needed)
        std::copy(text.c_str(), text.c_str() + needed, buffer);
    return needed;
}

} // namespace

DWORD GetLastError()
{
    return t_lastError;
}
void SetLastError(DWORD error)
{
    t_lastError = error;
}

LANGID GetSystemDefaultLangID()
{
    return dzt::sys::langIdFromLocaleName(localeName());
}
LANGID GetUserDefaultLangID()
{
    return dzt::sys::langIdFromLocaleName(localeName());
}
LANGID GetUserDefaultUILanguage()
{
    return dzt::sys::langIdFromLocaleName(localeName());
}

BOOL GetVersionEx(LPOSVERSIONINFO info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Fixed values: callers see version 10.0 whatever system the program runs on.
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 19045;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::fill(std::begin(info->szCSDVersion), std::end(info->szCSDVersion), u'\0');
    return TRUE;
}

DWORD ExpandEnvironmentStrings(LPCTSTR src, LPTSTR dst, DWORD size)
{
    if (!src) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The count includes the terminator, so it is at least 1 and the 0 above can only mean
    // failure. A count larger than size tells the caller that nothing was copied.
    return copyOut(dzt::sys::expandEnvironmentStrings(src), dst, size);
}

// On entry size holds the buffer's capacity, on return the units needed with the terminator:
// "root" gives 5. A first call with a null buffer therefore fails but reports how much to
// allocate.
BOOL GetUserName(LPTSTR buffer, DWORD* size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string name = dzt::sys::userName();
    DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    copyOut(name, buffer, *size);
    *size = needed;
    return TRUE;
}

DWORD GetTempPath(DWORD size, LPTSTR buffer)
{
    std::u16string text = dzt::fromUtf8(dzt::sys::tempFolder().string());
    DWORD needed = copyOut(text, buffer, size);
    // Success leaves out the terminator and failure counts it. For "/tmp/" a buffer of 6 gives 5
    // and a buffer of 5 gives 6, so a result below size means the text was copied.
    return (buffer && size >= needed) ? needed - 1 : needed;
}

namespace dzt::sys {

// No value removes the override; an empty path is stored as one, which tempFolder relies on.
void setPathOverride(PathKind kind, std::optional<std::filesystem::path> path)
{
    std::lock_guard lock(g_mutex);
    if (path)
        g_pathOverrides[kind] = *path;
    else
        g_pathOverrides.erase(kind);
}

void setUserNameOverride(std::optional<std::u16string> name)
{
    std::lock_guard lock(g_mutex);
    g_userNameOverride = std::move(name);
}

void resetSystemInfoForTests()
{
    std::lock_guard lock(g_mutex);
    g_pathOverrides.clear();
    g_userNameOverride.reset();
}

std::filesystem::path executablePath()
{
    if (auto p = pathOverride(PathKind::Executable))
        return *p;
    std::error_code ec;
    // The link names the running program on Linux. If it cannot be read, the result is empty,
    // which programFilesCommonFolder checks for.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

std::filesystem::path libraryPath(const void* address)
{
    if (auto p = pathOverride(PathKind::Library))
        return *p;
    // Without an address the function uses its own, which finds the module this code was linked
    // into.
    if (!address)
        address = reinterpret_cast<const void*>(&libraryPath);
    Dl_info info {};
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    std::error_code ec;
    auto p = std::filesystem::canonical(info.dli_fname, ec);
    // When links cannot be resolved, the name the loader reported is still returned.
    return ec ? std::filesystem::path(info.dli_fname) : p;
}

std::filesystem::path tempFolder()
{
    // An empty override stands for a system that names no temporary folder.
    if (auto p = pathOverride(PathKind::TempFolder))
        return p->empty() ? std::filesystem::path() : std::filesystem::path(withTrailingSlash(p->string()));
    // A TMPDIR that is set but empty counts as unset.
    const char* t = std::getenv("TMPDIR");
    return withTrailingSlash((t && *t) ? t : "/tmp");
}

std::filesystem::path programFilesCommonFolder()
{
    if (auto p = pathOverride(PathKind::ProgramFilesCommon))
        return *p;
    const char* c = std::getenv("DZT_COMMON_FILES_DIR");
    if (c && *c)
        return c;
    auto exe = executablePath();
    if (exe.empty())
        return {};
    // The last resort is a folder beside the program: "/opt/app/run" gives "/opt/app/Common
    // Files". Whether it exists is not checked.
    return exe.parent_path() / "Common Files";
}

std::u16string userName()
{
    {
        // The inner block ends the lock before the user database is queried, which can be slow.
        std::lock_guard lock(g_mutex);
        if (g_userNameOverride)
            return *g_userNameOverride;
    }
    std::vector<char> buf(16384);
    passwd pw {};
    passwd* result = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving result null, hence the extra
    // test. The name points into buf and must be converted before buf goes away.
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_name)
        return fromUtf8(result->pw_name);
    for (const char* var : { "USER", "LOGNAME" }) {
        const char* v = std::getenv(var);
        if (v && *v)
            return fromUtf8(v);
    }
    return {};
}

// One pass from left to right; inserted values are not expanded again. With A set to 1, "%A%B%"
// gives "1B%", because the last sign has no partner and is copied with the rest.
std::u16string expandEnvironmentStrings(std::u16string_view text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find(u'%', i);
        if (open == std::u16string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, open - i));
        size_t close = text.find(u'%', open + 1);
        if (close == std::u16string_view::npos) {
            out.append(text.substr(open));
            break;
        }
        std::u16string_view name = text.substr(open + 1, close - open - 1);
        if (!name.empty() && environmentHas(name)) {
            out += environmentValue(name);
            i = close + 1;
        } else {
            // An unknown name stays as written.
            out.append(text.substr(open, close - open + 1));
            // The closing sign is used up with the unknown name and does not open another: with X
            // unknown and A set, "%X%A%" stays whole.
            i = close + 1;
        }
    }
    return out;
}

// "de_CH.UTF-8" is cut to "de" and "CH" and gives 0x0807. "de_DE" has no row of its own and gets
// the main form 0x0407; an unknown language gets 0x0409.
LANGID langIdFromLocaleName(std::string_view locale)
{
    // language[_COUNTRY][.codeset][@modifier]
    size_t end = locale.find_first_of(".@");
    std::string_view base = locale.substr(0, end);
    std::string_view lang = base.substr(0, base.find_first_of("_-"));
    std::string_view country;
    // Without a separator the start would lie past the end of base, and substr would throw.
    if (lang.size() < base.size())
        country = base.substr(lang.size() + 1);
    std::string l(lang), c(country);
    // The cast to unsigned char matters because tolower and toupper are undefined for negative
    // values other than EOF.
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    const LangRow* main = nullptr;
    for (const auto& row : kLanguages) {
        if (l != row.language)
            continue;
        if (!main)
            main = &row;
        if (c == row.country)
            return row.id;
    }
    return main ? main->id : LANGID(0x0409);
}

} // namespace dzt::sys

// Initialised at compile time, so it can be registered without regard to the order in which static
// objects are constructed.
constinit const dzt::StateRegistration kSystemInfoState { "system info", nullptr, nullptr, &dzt::sys::resetSystemInfoForTests };
