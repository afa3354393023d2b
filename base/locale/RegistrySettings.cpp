/*
 * Reads and writes program settings in the registry, mostly under the current user, and also finds
 * the temporary folder and the program associated with a file extension. The company and
 * application names are kept in two globals from which key paths are built, so they must be set
 * before the functions that use them; until then those fail, answer the default or do nothing. The
 * environment values have two key forms, one naming the company and one fixed. Reads pass mainly
 * through readHive and readValue, text writes through createKey and writeText, and KeyHandle
 * closes the opened keys.
 */
#include "base/locale/RegistrySettings.h"

#include "platform/core/NumberText.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

namespace {

constexpr const char16_t* kMakerEnvKey = u"Software\\Dorvan GmbH\\Env";
// Counted in bytes, so 8192 UTF-16 units. A longer value makes the query fail; it is not cut.
constexpr DWORD kValueBufferBytes = 16384;
constexpr DWORD kClassesBufferBytes = 260;

// An unset name is distinct from an empty one: the getters answer null only for the unset name.
std::optional<std::u16string> g_company;
std::optional<std::u16string> g_application;
// The shared results stay at one address, so a caller's pointer never dangles.
char16_t g_envKeyPath[512];
// Holds 129 characters and the terminator; each readEnvValue call overwrites it.
char16_t g_envValue[130];

LPCTSTR keepShared(char16_t* buffer, size_t size, const CString& text)
{
    // One place is reserved for the terminator, so a longer text is cut: a size of 130 keeps 129
    // characters.
    size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), size - 1);
    std::copy_n(text.GetString(), n, buffer);
    buffer[n] = 0;
    return buffer;
}

void setName(std::optional<std::u16string>& name, LPCTSTR text)
{
    // Null means "leave as it is", which lets setRegCompany set one name alone. An empty text is
    // stored, and hasCompany then answers false.
    if (!text)
        return;
    // The same text again changes nothing (also when the caller hands back our own pointer).
    if (name && name->c_str() == text)
        return;
    name = std::u16string(text);
}

bool hasCompany()
{
    return g_company.has_value() && !g_company->empty();
}

// The key of the path under the company key (a section of it, or itself).
CString companyKeyPath(LPCTSTR section)
{
    // Reads g_company without a test, so callers must have checked hasCompany first. Company C and
    // section S give "software\C\S"; a null or empty section gives the company key itself.
    CString path = u"software\\";
    path += g_company->c_str();
    if (section && *section) {
        path += u'\\';
        path += section;
    }
    return path;
}

// Owns one open key and closes it on every way out of a function. It cannot be copied, since two
// owners would close the same key twice.
class KeyHandle {
public:
    KeyHandle() = default;
    explicit KeyHandle(HKEY key)
        : m_key(key)
    {
    }
    ~KeyHandle()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;
    // For the call that fills the handle. Use it only while the object is empty: a key already
    // held would be overwritten and never closed.
    HKEY* out() { return &m_key; }
    HKEY get() const { return m_key; }
    explicit operator bool() const { return m_key != nullptr; }

private:
    HKEY m_key = nullptr;
};

// The text of UTF-16 bytes up to the first terminator.
CString textOfBytes(const BYTE* data, DWORD size)
{
    std::u16string text;
    // Takes the low byte first and ignores an odd last byte, so 5 bytes give at most two
    // characters. The terminator may be missing from the data.
    for (DWORD i = 0; i + 1 < size; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0)
            break;
        text += c;
    }
    return CString(text);
}

std::vector<BYTE> bytesOfText(LPCTSTR text)
{
    std::vector<BYTE> data;
    // The terminator is written before the loop ends, because a REG_SZ size includes it: "A" gives
    // 41 00 00 00 and a null text gives 00 00.
    for (const char16_t* p = text ? text : u"";; ++p) {
        data.push_back(static_cast<BYTE>(*p & 0xFF));
        data.push_back(static_cast<BYTE>(*p >> 8));
        if (!*p)
            break;
    }
    return data;
}

// Reads a value of an open key as the hive readers do.
bool readValue(HKEY key, LPCTSTR valueName, CString& out)
{
    std::vector<BYTE> buffer(kValueBufferBytes, 0);
    DWORD type = 0, size = kValueBufferBytes;
    if (RegQueryValueEx(key, valueName, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS) {
        out.Empty();
        return false;
    }
    // Text and numbers are the two types converted. For other types the read still answers true,
    // with out left as it was.
    if (type == REG_SZ) {
        out = textOfBytes(buffer.data(), size);
    } else if (type == REG_DWORD) {
        // The top byte is widened before the shift, since shifting it as an int could reach the
        // sign bit. The number is then written as signed, so 0xFFFFFFFF becomes "-1".
        DWORD v = buffer[0] | (buffer[1] << 8) | (buffer[2] << 16) | (static_cast<DWORD>(buffer[3]) << 24);
        out.Format(u"%d", static_cast<int>(v));
    }
    return true;
}

bool readHive(HKEY hive, CString& out, LPCTSTR keyPath, LPCTSTR valueName)
{
    KeyHandle key;
    // Opening never creates the key; a missing key gives an empty text and false.
    if (RegOpenKeyEx(hive, keyPath, 0, KEY_READ, key.out()) != ERROR_SUCCESS) {
        out.Empty();
        return false;
    }
    return readValue(key.get(), valueName, out);
}

bool writeText(HKEY key, LPCTSTR valueName, LPCTSTR text)
{
    auto data = bytesOfText(text);
    return RegSetValueEx(key, valueName, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

bool createKey(HKEY hive, LPCTSTR path, KeyHandle& key, bool* created = nullptr)
{
    // The call opens an existing key or makes a new one, and the disposition tells which.
    // readHKCUValueOrCopyHKLM needs that to decide how much to copy.
    DWORD disposition = 0;
    if (RegCreateKeyEx(
            hive, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(), &disposition)
        != ERROR_SUCCESS)
        return false;
    if (created)
        *created = disposition == REG_CREATED_NEW_KEY;
    return true;
}

// Reads an environment value of the user, company form first (when a company is set), then maker form.
bool readUserEnv(LPCTSTR valueName, CString& out)
{
    CString path;
    if (hasCompany()) {
        getEnvKeyPath(path, true);
        // An empty company value counts as missing, so the fixed key is asked next.
        if (readHKCUValue(out, path, valueName) && !out.IsEmpty())
            return true;
    }
    getEnvKeyPath(path, false);
    return readHKCUValue(out, path, valueName) && !out.IsEmpty();
}

// Writes a value of the user's environment key in the form that names the company; nothing
// without a key path.
void writeUserEnv(LPCTSTR valueName, LPCTSTR text)
{
    CString path;
    getEnvKeyPath(path, true);
    // The path is empty when no company is set. Writing then does nothing, although readUserEnv
    // would still read the fixed key.
    if (!path.IsEmpty())
        writeHKCUString(text, path, valueName);
}

} // namespace

void setRegCompanyAndApplication(LPCTSTR company, LPCTSTR application)
{
    setName(g_company, company);
    setName(g_application, application);
}

// The alias at the end spells out this function's mangled name, so a change of its name or
// parameter type must be made there too.
void setRegCompany(LPCTSTR company)
{
    setRegCompanyAndApplication(company, nullptr);
}

// The pointer belongs to the stored name and is valid only until that name is set again or freed.
LPCTSTR getRegCompany()
{
    return g_company ? g_company->c_str() : nullptr;
}

LPCTSTR getRegApplication()
{
    return g_application ? g_application->c_str() : nullptr;
}

void freeRegNames()
{
    g_company.reset();
    g_application.reset();
}

// The caller owns the returned key and must close it. The key is created if absent; null is
// answered when either name is unset or the registry refuses.
HKEY openAppRegKey()
{
    if (!g_company || !g_application)
        return nullptr;
    CString path = u"software\\";
    path += g_company->c_str();
    path += u'\\';
    path += g_application->c_str();
    HKEY key = nullptr;
    if (RegCreateKeyEx(
            HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}

LPCTSTR getEnvKeyPath(CString& out, bool companyForm)
{
    CString path;
    // The fixed form works without a company. The company form without a company gives an empty
    // path, which writeUserEnv takes as "do not write".
    if (!companyForm)
        path = kMakerEnvKey;
    else if (hasCompany())
        path.Format(u"Software\\%s\\Env", g_company->c_str());
    out = path;
    // The caller's string gets the whole path, while the shared buffer holds at most 511
    // characters and changes with the next call.
    return keepShared(g_envKeyPath, std::size(g_envKeyPath), path);
}

LPCTSTR getEnvRegistryPath(CString& out, bool companyForm)
{
    return getEnvKeyPath(out, companyForm);
}

bool readHKLMValue(CString& out, LPCTSTR keyPath, LPCTSTR valueName)
{
    return readHive(HKEY_LOCAL_MACHINE, out, keyPath, valueName);
}

bool readHKCUValue(CString& out, LPCTSTR keyPath, LPCTSTR valueName)
{
    return readHive(HKEY_CURRENT_USER, out, keyPath, valueName);
}

bool readHKCUInt(int& out, LPCTSTR keyPath, LPCTSTR valueName)
{
    CString text;
    bool ok = readHKCUValue(text, keyPath, valueName);
    // Set even after a failed read, from the then empty text. A REG_DWORD works too, because
    // readValue turns it into decimal digits.
    out = dzt::leadingInt(text.view());
    return ok;
}

bool readHKCRValue(CString& out, LPCTSTR keyPath, LPCTSTR valueName)
{
    out.Empty();
    KeyHandle key;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, keyPath, 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return false;
    // Values above 260 bytes fail here. The type is not asked for, so the bytes are taken as text
    // whatever the value was stored as.
    BYTE buffer[kClassesBufferBytes] = {};
    DWORD size = kClassesBufferBytes;
    if (RegQueryValueEx(key.get(), valueName, nullptr, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    out = textOfBytes(buffer, size);
    return true;
}

bool readHKCUValueOrCopyHKLM(CString& out, LPCTSTR keyPath, LPCTSTR valueName)
{
    KeyHandle user;
    bool created = false;
    if (!createKey(HKEY_CURRENT_USER, keyPath, user, &created)) {
        out.Empty();
        return false;
    }
    // The second pass is needed only after the bulk copy: it reads the requested value from the
    // filled user key.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (readValue(user.get(), valueName, out))
            return true;
        KeyHandle machine;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, machine.out()) != ERROR_SUCCESS)
            break;
        if (created) {
            // A new user key takes over all the machine's values (each whole, whatever its size).
            for (DWORD i = 0;; ++i) {
                char16_t name[16384];
                // Both sizes are overwritten by each call, so they must be set again for every
                // value. The null data pointer asks for the size alone.
                DWORD nameSize = 16384, type = 0, size = 0;
                if (RegEnumValue(machine.get(), i, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
                    break;
                std::vector<BYTE> data(size);
                if (RegQueryValueEx(machine.get(), name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
                    RegSetValueEx(user.get(), name, 0, type, data.data(), size);
            }
            // Cleared so that the second pass, if the value is still missing, takes the
            // single-value branch and does not copy everything again.
            created = false;
            continue;
        }
        CString text;
        if (readValue(machine.get(), valueName, text)) {
            // Stores text whatever the machine's type was, so a REG_DWORD of 5 becomes the text
            // "5". The bulk copy above keeps the types.
            writeText(user.get(), valueName, text);
            out = text;
            return true;
        }
        break;
    }
    out.Empty();
    return false;
}

bool writeHKCUString(LPCTSTR text, LPCTSTR keyPath, LPCTSTR valueName)
{
    KeyHandle key;
    return createKey(HKEY_CURRENT_USER, keyPath, key) && writeText(key.get(), valueName, text);
}

bool writeHKCUNumber(int value, LPCTSTR keyPath, LPCTSTR valueName)
{
    CString text;
    // Stored as decimal text, not as a REG_DWORD; readHKCUInt reads either form.
    text.Format(u"%d", value);
    return writeHKCUString(text, keyPath, valueName);
}

DWORD getProfileDword(LPCTSTR section, LPCTSTR valueName, DWORD defaultValue)
{
    KeyHandle app(openAppRegKey());
    KeyHandle key;
    // The section is created if absent, even though this is a read.
    if (!app || !createKey(app.get(), section, key))
        return defaultValue;
    DWORD value = 0, type = 0, size = sizeof value;
    // A value of another type or size is answered with the default, never reinterpreted.
    if (RegQueryValueEx(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS
        || type != REG_DWORD || size != sizeof value)
        return defaultValue;
    return value;
}

bool setProfileDword(LPCTSTR section, LPCTSTR valueName, DWORD value)
{
    KeyHandle app(openAppRegKey());
    KeyHandle key;
    if (!app || !createKey(app.get(), section, key))
        return false;
    return RegSetValueEx(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value)
        == ERROR_SUCCESS;
}

// Writes directly below the company key, so unlike setProfileDword it needs no application name.
bool setSectionDword(LPCTSTR section, LPCTSTR valueName, DWORD value)
{
    if (!hasCompany())
        return false;
    KeyHandle key;
    if (!createKey(HKEY_CURRENT_USER, companyKeyPath(section), key))
        return false;
    return RegSetValueEx(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value)
        == ERROR_SUCCESS;
}

CString& getCompanyString(CString& out, LPCTSTR section, LPCTSTR valueName, LPCTSTR defaultText)
{
    // The company test must come first, because companyKeyPath reads the name without checking it.
    if (!hasCompany() || !readHKCUValue(out, companyKeyPath(section), valueName))
        out = defaultText;
    return out;
}

bool setCompanyString(LPCTSTR section, LPCTSTR valueName, LPCTSTR text)
{
    if (!hasCompany())
        return false;
    // A null value name deletes the section with everything below it, and a null text deletes the
    // one value. Anything else is written, creating the section if needed.
    if (!valueName) {
        // Deleting the section must never take the whole company key with it.
        if (!section || !*section)
            return false;
        KeyHandle company;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, companyKeyPath(nullptr), 0, KEY_ALL_ACCESS, company.out()) != ERROR_SUCCESS)
            return false;
        return RegDeleteTree(company.get(), section) == ERROR_SUCCESS;
    }
    KeyHandle key;
    if (!text) {
        // Opened, not created, so deleting from a section that does not exist fails without
        // leaving an empty key behind.
        if (RegOpenKeyEx(HKEY_CURRENT_USER, companyKeyPath(section), 0, KEY_ALL_ACCESS, key.out()) != ERROR_SUCCESS)
            return false;
        return RegDeleteValue(key.get(), valueName) == ERROR_SUCCESS;
    }
    return createKey(HKEY_CURRENT_USER, companyKeyPath(section), key) && writeText(key.get(), valueName, text);
}

LPCTSTR readEnvValue(LPCTSTR valueName)
{
    CString path, value;
    getEnvKeyPath(path, false);
    readHKCUValue(value, path, valueName);
    // A failed read has emptied the value, so the caller gets an empty text and not null.
    return keepShared(g_envValue, std::size(g_envValue), value);
}

void writeEnvValue(LPCTSTR valueName, LPCTSTR text)
{
    CString path;
    getEnvKeyPath(path, false);
    KeyHandle key;
    // Writes only if the key already exists; otherwise the call has no effect.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, key.out()) != ERROR_SUCCESS)
        return;
    writeText(key.get(), valueName, text);
}

bool getProgramLanguage(CString& out)
{
    // A failed read empties its target, so a local text is used and the caller's value survives.
    CString code;
    if (!readUserEnv(u"Lang", code))
        return false;
    out = code;
    return true;
}

void setProgramLanguage(LPCTSTR code)
{
    writeUserEnv(u"Lang", code);
}

bool getPrintLanguage(CString& out)
{
    CString code;
    if (!readUserEnv(u"PrintLang", code)) {
        // The caller gets a usable code even on failure; false tells that it is the default.
        out = u"de";
        return false;
    }
    out = code;
    return true;
}

void setPrintLanguage(LPCTSTR code)
{
    writeUserEnv(u"PrintLang", code);
}

void getRegisteredOwner(CString& out)
{
    out.Empty();
    OSVERSIONINFO info {};
    // GetVersionEx requires the structure's size to be set before the call.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionEx(&info))
        return;
    const char16_t* path = nullptr;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT)
        path = u"Software\\Microsoft\\Windows NT\\CurrentVersion";
    else if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        path = u"Software\\Microsoft\\Windows\\CurrentVersion";
    if (!path || !readHKLMValue(out, path, u"RegisteredOwner"))
        out.Empty();
    // Limits the name to 129 characters: 260 / 2 - 1.
    out.Truncate(MAX_PATH / 2 - 1);
}

namespace {

bool makeFolder(const CString& folder)
{
    std::error_code ec;
    auto native = dzt::sys::toFsPath(folder.view());
    if (!dzt::sys::folderExists(folder.view()))
        std::filesystem::create_directories(native, ec);
    // Success is judged by whether the folder now exists, so the error code is ignored and a
    // folder made meanwhile by another process counts.
    return dzt::sys::folderExists(folder.view());
}

} // namespace

bool getTempFolder(CString& out)
{
    char16_t buffer[MAX_PATH + 1] = {};
    DWORD n = GetTempPath(MAX_PATH + 1, buffer);
    // On success the count excludes the terminator. A larger count is the size that would have
    // been needed, and the buffer holds no usable path.
    if (n > 0 && n <= MAX_PATH) {
        // A folder the system names but that cannot be made is a failure, not a reason to go elsewhere.
        CString folder(buffer);
        if (!makeFolder(folder))
            return false;
        out = folder;
        return true;
    }
    // Reached only when the system named no folder or one that is too long.
    CString fallback = u"c:\\TEMP\\";
    if (makeFolder(fallback)) {
        out = fallback;
        return true;
    }
    return false;
}

namespace {

// The command of a program identifier: its open verb, else the first verb with a command.
CString commandOf(const CString& progId)
{
    CString command;
    // A null value name reads the key's default value, where the command is kept.
    readHKCRValue(command, progId + u"\\shell\\open\\command", nullptr);
    if (!command.IsEmpty())
        return command;
    KeyHandle shell;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, progId + u"\\shell", 0, KEY_READ, shell.out()) != ERROR_SUCCESS)
        return {};
    for (DWORD i = 0;; ++i) {
        char16_t verb[256];
        // The call overwrites the size with the length of the verb, so it starts at the full
        // buffer for each one.
        DWORD size = 256;
        if (RegEnumKeyEx(shell.get(), i, verb, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        readHKCRValue(command, progId + u"\\shell\\" + verb + u"\\command", nullptr);
        if (!command.IsEmpty())
            return command;
    }
    return {};
}

} // namespace

bool findAssociatedProgram(LPCTSTR extension, CString& out, bool quoted)
{
    out.Empty();
    CString ext = extension ? extension : u"";
    // "txt" becomes ".txt", and a null extension becomes ".".
    if (ext.Left(1) != u".")
        ext = u"." + ext;
    OSVERSIONINFO info {};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionEx(&info);
    bool vistaOrLater = info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 6;
    CString fileExts = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\" + ext;

    CString progId, command;
    // The user's own choice comes first. From major version 6 on it lies in the UserChoice subkey,
    // before that in the extension's key itself.
    readHKCUValue(progId, vistaOrLater ? fileExts + u"\\UserChoice" : fileExts, u"ProgId");
    if (!progId.IsEmpty())
        command = commandOf(progId);
    if (command.IsEmpty() && !vistaOrLater) {
        CString application;
        readHKCUValue(application, fileExts, u"Application");
        if (!application.IsEmpty())
            command = commandOf(u"Applications\\" + application);
    }
    // Last resort: the default value of the extension's class key names the program identifier.
    if (command.IsEmpty()) {
        CString fileClass;
        readHKCRValue(fileClass, ext, nullptr);
        if (!fileClass.IsEmpty())
            command = commandOf(fileClass);
    }
    if (command.IsEmpty())
        return false;

    CString program(dzt::sys::expandEnvironmentStrings(command.view()));
    program.Truncate(1040);
    // Keep the program path, drop its arguments.
    int dot = program.ReverseFind(u'.');
    // Blanks in folder names lie before the last dot and survive: "C:\My Tools\app.exe %1" is cut
    // at the blank after "exe". Without such a blank, the cut is made at a '%'.
    if (dot >= 0) {
        int cut = program.Find(u' ', dot);
        if (cut < 0)
            cut = program.Find(u'%', dot);
        if (cut >= 0)
            program.Truncate(cut);
    }
    if (quoted) {
        if (program.Left(1) != u"\"")
            program = u"\"" + program;
        // The length test keeps a single quote mark from counting as both the opening and the
        // closing one.
        if (program.GetLength() < 2 || program.Right(1) != u"\"")
            program += u'"';
    } else {
        if (program.Left(1) == u"\"")
            program.Delete(0);
        if (program.Right(1) == u"\"")
            program.Delete(program.GetLength() - 1);
    }
    out = program;
    return true;
}

bool stubReturnFalse()
{
    return false;
}

// The host finds this export by its plain name; same code, same address.
extern "C" void setRegCompanyByName(LPCTSTR company) __asm__("setRegCompany")
    __attribute__((alias("_Z13setRegCompanyPKDs")));

// Only the last slot is filled: the names need no building, just freeing.
constinit const dzt::StateRegistration kRegistryNamesState { "registry names", nullptr, nullptr, &freeRegNames };
