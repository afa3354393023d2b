#pragma once
// What the library asks the system about itself: its own files, the temporary
// and common program folders, the user, the language, the version, the
// environment and the last error. Every path can be overridden (tests point
// them at a fixture tree, the host at its installation).

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Win32 error codes the stand-in answers.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_NO_MORE_FILES = 18;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_KEY_DELETED = 1018;

DWORD GetLastError();
void SetLastError(DWORD error);

using LANGID = WORD;
constexpr WORD MAKELANGID(WORD primary, WORD sub)
{
    return static_cast<WORD>((sub << 10) | primary);
}
constexpr WORD PRIMARYLANGID(LANGID id)
{
    return static_cast<WORD>(id & 0x3FF);
}
constexpr WORD SUBLANGID(LANGID id)
{
    return static_cast<WORD>(id >> 10);
}

// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG); English (US) when none is set.
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultLangID();
LANGID GetUserDefaultUILanguage();

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize = 0;
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    WCHAR szCSDVersion[128] = {};
};
using OSVERSIONINFOW = OSVERSIONINFO;
using LPOSVERSIONINFO = OSVERSIONINFO*;

// The stand-in is an NT-family system of version 10.0; false for a null argument.
BOOL GetVersionEx(LPOSVERSIONINFO info);

// %NAME% replaced by the environment variable (names compared without case, as
// Windows does); unknown names stay as written. Answers the characters needed
// including the terminator; the text is copied only when it fits.
DWORD ExpandEnvironmentStrings(LPCTSTR src, LPTSTR dst, DWORD size);

// The login name; false with ERROR_INSUFFICIENT_BUFFER and *size set to the
// characters needed (terminator included) when the buffer is too small.
BOOL GetUserName(LPTSTR buffer, DWORD* size);

// GetTempPath: the temporary folder with a trailing separator; answers the
// length, or the length needed (terminator included) when it does not fit.
DWORD GetTempPath(DWORD size, LPTSTR buffer);

namespace dzt::sys {

enum class PathKind {
    Executable, // the program's own file
    Library, // the file of a library (for any address, while overridden)
    TempFolder, // the temporary folder
    ProgramFilesCommon, // the common program-files folder
};

// Overrides the answer for a kind (nullopt removes the override).
void setPathOverride(PathKind kind, std::optional<std::filesystem::path> path);
// Overrides the login name (nullopt removes it).
void setUserNameOverride(std::optional<std::u16string> name);
// Removes every override.
void resetSystemInfoForTests();

// The running program's file (/proc/self/exe); empty when it cannot be read.
std::filesystem::path executablePath();
// The file of the shared object that holds the given address (the platform
// library when null); empty when the address lies in no loaded object.
std::filesystem::path libraryPath(const void* address = nullptr);
// The temporary folder ($TMPDIR, else /tmp) ending in '/'; it need not exist. Empty when
// overridden with an empty path (a system without one).
std::filesystem::path tempFolder();
// The common program-files folder: $DZT_COMMON_FILES_DIR, else "Common Files"
// beside the program.
std::filesystem::path programFilesCommonFolder();
// The login name: the account of the effective user, else $USER.
std::u16string userName();
// %NAME% expansion as ExpandEnvironmentStrings.
std::u16string expandEnvironmentStrings(std::u16string_view text);
// The language id of a POSIX locale name ("de_DE.UTF-8", "fr", "C");
// 0x0409 for C, POSIX and unknown languages.
LANGID langIdFromLocaleName(std::string_view locale);

} // namespace dzt::sys

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kSystemInfoState;
