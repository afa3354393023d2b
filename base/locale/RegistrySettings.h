#pragma once
// Settings in the registry: the company and application names the host sets
// at start-up, the keys built from them, typed readers and writers of the
// three hives, and the product family's environment key "Env". Readers answer
// false (or the default) with an empty output when a key or value is missing;
// nothing is shown to the user.

#include "platform/core/StateRegistration.h"
#include "platform/core/CString.h"
#include "platform/core/Format.h"
#include "platform/registry/Registry.h"

#include <algorithm>

// A null argument leaves that name as it is.
void setRegCompanyAndApplication(LPCTSTR company, LPCTSTR application);
// The company alone (the application stays).
void setRegCompany(LPCTSTR company);
// The names, or null until set.
LPCTSTR getRegCompany();
LPCTSTR getRegApplication();
void freeRegNames();

// HKEY_CURRENT_USER\software\<company>\<application>, created when missing; null
// when a name is not set or the key cannot be opened. The caller closes it.
HKEY openAppRegKey();

// "Software\<company>\Env" (company form; empty, naming no key, while no
// company is set) or "Software\Dorvan GmbH\Env". The result is one shared
// text that the next call overwrites; out gets a copy.
LPCTSTR getEnvKeyPath(CString& out, bool companyForm);
LPCTSTR getEnvRegistryPath(CString& out, bool companyForm);

// A REG_SZ as text, a REG_DWORD as its decimal text; other types answer true and leave out unchanged.
bool readHKLMValue(CString& out, LPCTSTR keyPath, LPCTSTR valueName);
bool readHKCUValue(CString& out, LPCTSTR keyPath, LPCTSTR valueName);
// readHKCUValue converted as a decimal number; 0 when missing.
bool readHKCUInt(int& out, LPCTSTR keyPath, LPCTSTR valueName);
// Any value of the classes root taken as text (up to 130 characters).
bool readHKCRValue(CString& out, LPCTSTR keyPath, LPCTSTR valueName);
// The user's value; when the user has none, taken over from the same key of the machine.
bool readHKCUValueOrCopyHKLM(CString& out, LPCTSTR keyPath, LPCTSTR valueName);

// Writers create the key when missing; false when it cannot be opened or created.
bool writeHKCUString(LPCTSTR text, LPCTSTR keyPath, LPCTSTR valueName);
bool writeHKCUNumber(int value, LPCTSTR keyPath, LPCTSTR valueName);

// A REG_DWORD in a section of the application key (created when missing); the default when missing.
DWORD getProfileDword(LPCTSTR section, LPCTSTR valueName, DWORD defaultValue);
bool setProfileDword(LPCTSTR section, LPCTSTR valueName, DWORD value);
// A REG_DWORD in a section of the company key.
bool setSectionDword(LPCTSTR section, LPCTSTR valueName, DWORD value);
// A text of a section of the company key, the default when missing.
CString& getCompanyString(CString& out, LPCTSTR section, LPCTSTR valueName, LPCTSTR defaultText);
// Writes the text; a null text deletes the value, a null value name the whole
// section (never the company key itself: an empty section is refused).
bool setCompanyString(LPCTSTR section, LPCTSTR valueName, LPCTSTR text);

// A value of the user's environment key (maker form), at most 129 characters,
// through one shared text (empty when missing).
LPCTSTR readEnvValue(LPCTSTR valueName);
// Writes into that key only when it exists; the text is stored whole.
void writeEnvValue(LPCTSTR valueName, LPCTSTR text);

// "Lang" of the user's environment key, company form first; false (out unchanged) when none.
bool getProgramLanguage(CString& out);
void setProgramLanguage(LPCTSTR code);
// "PrintLang" likewise; "de" and false when none.
bool getPrintLanguage(CString& out);
void setPrintLanguage(LPCTSTR code);

// "RegisteredOwner" of the machine's Windows version key; empty when missing.
void getRegisteredOwner(CString& out);
// The system's temporary folder with trailing separator, created when missing;
// "c:\TEMP\" when the system names none. False when neither can be made.
bool getTempFolder(CString& out);
// The program that opens files of the extension, without its arguments;
// quoted or unquoted as asked. False with an empty output when none is registered.
bool findAssociatedProgram(LPCTSTR extension, CString& out, bool quoted);

// Formats into a buffer of 260 characters, cut to fit.
template<class... Args> void formatPathText(LPTSTR buffer, LPCTSTR format, const Args&... args)
{
    if (!buffer)
        return;
    std::u16string text = dzt::formatW(format ? format : u"", args...);
    size_t n = std::min<size_t>(text.size(), MAX_PATH - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
}

bool stubReturnFalse();

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kRegistryNamesState;
