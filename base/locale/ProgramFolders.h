#pragma once
// Folders of the data shipped with a program: "SUPPORT" (a subfolder per
// application module below it), "BMP" and "User-Standards", beside the host
// program or, when the program is a module of a larger installation, one
// level higher. Folders are found whatever their case and answered as they
// are spelled on disk; folder results end in a separator.

#include "platform/core/CString.h"
#include "platform/core/Handles.h"

#include <optional>

// The host program's folder with trailing separator.
CString& getProgramFolder(CString& out);
// Program folder + "SUPPORT/" and + "User-Standards/"; existence not tested.
CString& getSupportFolder(CString& out);
CString& getUserStandardsFolder(CString& out);
// Program folder + sub, else its parent + sub (each with separator, when it
// exists), else program folder + sub without separator. False only when the
// program's file is unknown or no subfolder name is given.
bool getProgramSubFolder(CString& out, LPCTSTR subFolder);
// The "SUPPORT" or "BMP" folder beside or above the program, else the program
// folder, written into a buffer of size characters. False when the program's
// file is unknown or the result does not fit (the buffer then holds an empty text).
bool getSupportFolderPath(LPTSTR buffer, int size);
bool getBmpFolderPath(LPTSTR buffer, int size);
// A file in the module's "Support" (or "User-Standards") folder: below the
// module's own subfolder (its file name without extension, a shared object
// named as the library it stands for: "libDZTBase.so.1" gives "DZTBase"), in
// the folder itself, or one level higher. When none
// exists: false, out holds the last path tried, and unless quiet the user is
// told which file is missing. A null module stands for the host program.
bool findSupportFile(CString& out, HMODULE module, LPCTSTR fileName, bool quiet);
bool findUserStandardsFile(CString& out, HMODULE module, LPCTSTR fileName, bool quiet);

namespace dzt::locale {

// The folder as spelled on disk, with trailing separator; nothing when it is no folder.
std::optional<CString> existingFolder(const CString& path);
// The file as spelled on disk; nothing when it is no file.
std::optional<CString> existingFile(const CString& path);
// The path with exactly one trailing separator.
CString withSeparator(CString folder);
// The folder above ("/a/b/" and "/a/b" give "/a/"); empty for a bare name.
CString parentOf(const CString& path);

} // namespace dzt::locale
