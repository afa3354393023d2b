/*
 * Keeps one settings record per name in a process-wide list and mirrors it to the registry.
 * registerOutputSettings appends a record, fills in the caller's defaults and lets loadRecord
 * replace them with stored values; saveOutputPageSettings writes the current values back.
 * ProfileSection does the registry work for both, and factors pass as text through factorText and
 * parseOutputFactor. Changes to a record in memory are lost unless it is saved by name.
 */
#include "base/host/CAusgabePageSettings.h"

#include "base/locale/RegistrySettings.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace dzt::host {

namespace {

// Reads and writes values of one section of the application key; the key is
// created when missing, as the application profile does.
class ProfileSection {
public:
    explicit ProfileSection(LPCTSTR section)
    {
        HKEY app = openAppRegKey();
        if (!app)
            return;
        // The section handle stays valid by itself, so the application key can be closed right
        // after. On failure m_key is null, which the getters answer with their defaults.
        if (RegCreateKeyEx(
                app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &m_key, nullptr)
            != ERROR_SUCCESS)
            m_key = nullptr;
        RegCloseKey(app);
    }
    ~ProfileSection()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

    explicit operator bool() const { return m_key != nullptr; }

    int getInt(LPCTSTR name, int defaultValue) const
    {
        DWORD value = 0, type = 0, size = sizeof value;
        // A value of another type or size counts as missing. Negative numbers survive the DWORD:
        // -1 is stored as 0xFFFFFFFF and cast back to -1.
        if (!m_key
            || RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS
            || type != REG_DWORD || size != sizeof value)
            return defaultValue;
        return static_cast<int>(value);
    }

    CString getText(LPCTSTR name, const CString& defaultValue) const
    {
        DWORD type = 0, size = 0;
        if (!m_key || RegQueryValueEx(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return defaultValue;
        // Registry text need not end in a terminator, so the loop below is bounded by size as well
        // as by a zero character. A value that grew since the size query makes the second read
        // fail and gives the default.
        std::vector<BYTE> data(size + 2, 0);
        if (RegQueryValueEx(m_key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            return defaultValue;
        std::u16string text;
        for (DWORD i = 0; i + 1 < size; i += 2) {
            const auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (c == 0)
                break;
            text += c;
        }
        return CString(text);
    }

    // The setters do not test m_key, so the caller must check the section first, as
    // saveOutputPageSettings does.
    void setInt(LPCTSTR name, int value) const
    {
        const DWORD v = static_cast<DWORD>(value);
        RegSetValueEx(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    }

    void setText(LPCTSTR name, const CString& text) const
    {
        std::vector<BYTE> data;
        // Runs one step past the last character to store the terminator too: "ab" gives the six
        // bytes 61 00 62 00 00 00, low byte first.
        for (int i = 0; i <= text.GetLength(); ++i) {
            const char16_t c = i < text.GetLength() ? text[i] : u'\0';
            data.push_back(static_cast<BYTE>(c & 0xFF));
            data.push_back(static_cast<BYTE>(c >> 8));
        }
        RegSetValueEx(m_key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    }

private:
    HKEY m_key = nullptr;
};

CString factorText(double value)
{
    return CString(dzt::formatW(u"%.2f", value));
}

struct FactorField {
    const char16_t* name;
    double CAusgabePageSettings::*field;
};

// Loading and saving both walk this table, so a factor is read and written under the same name.
constexpr FactorField kFactors[] = {
    { u"fac1A", &CAusgabePageSettings::fac1A },
    { u"fac1B", &CAusgabePageSettings::fac1B },
    { u"fac2A", &CAusgabePageSettings::fac2A },
    { u"fac2B", &CAusgabePageSettings::fac2B },
};

void loadRecord(CAusgabePageSettings& record)
{
    // Without a profile every value is its default, the factors still taken through their text.
    ProfileSection section(outputSettingsSection(record.name));
    // The record's present values serve as defaults. A factor is rounded to two decimals on the
    // way: 1.239 with nothing stored becomes "1.24" and then 1.24.
    record.Height = section.getInt(u"Height", record.Height);
    for (const auto& f : kFactors)
        record.*f.field = parseOutputFactor(section.getText(f.name, factorText(record.*f.field)));
}

} // namespace

OutputPageSettingsList& OutputPageSettingsList::instance()
{
    static OutputPageSettingsList list;
    return list;
}

void OutputPageSettingsList::reset()
{
    instance().m_records.clear();
}

CAusgabePageSettings* OutputPageSettingsList::find(LPCTSTR name) const
{
    if (!name)
        return nullptr;
    for (const auto& record : m_records) {
        if (record->name == name)
            return record.get();
    }
    return nullptr;
}

CAusgabePageSettings& OutputPageSettingsList::append(LPCTSTR name)
{
    // Records are held by pointer, so a reference returned here stays valid while the vector
    // grows, until reset. Duplicates are not checked here; registerOutputSettings calls find
    // first.
    m_records.push_back(std::make_unique<CAusgabePageSettings>());
    m_records.back()->name = name ? name : u"";
    return *m_records.back();
}

CString outputSettingsSection(LPCTSTR name)
{
    return CString(dzt::formatW(u"%s%s", u"AusgabeSettings_", name ? name : u""));
}

double parseOutputFactor(const CString& text)
{
    std::string narrow = dzt::toUtf8(text.GetString());
    std::size_t i = 0;
    // Leading white space of any kind is skipped, as the run-time's conversion does.
    while (i < narrow.size() && std::strchr(" \t\n\v\f\r", narrow[i]) && narrow[i] != '\0')
        ++i;
    if (i < narrow.size() && narrow[i] == '+')
        ++i;
    double value = 0.0;
    const char* first = narrow.data() + i;
    // from_chars ignores the locale and takes no plus sign, hence the skip above. " +1.50x" gives
    // 1.5, while "1,5" stops at the comma and gives 1. A number out of range yields 0.
    const auto result = std::from_chars(first, narrow.data() + narrow.size(), value);
    // "nan" and "inf" spelled out are no finite number: 0, as for any text that is no number.
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

} // namespace dzt::host

void registerOutputSettings(
    LPCTSTR name, int height, const double* fac1A, const double* fac1B, const double* fac2A, const double* fac2B)
{
    auto& list = dzt::host::OutputPageSettingsList::instance();
    // A record keeps what it was first registered and loaded with.
    if (!name || list.find(name))
        return;
    CAusgabePageSettings& record = list.append(name);
    // The defaults must be in place before loadRecord, which falls back to what the record holds
    // at that moment.
    record.Height = height;
    record.fac1A = fac1A ? *fac1A : 0.0;
    record.fac1B = fac1B ? *fac1B : 0.0;
    record.fac2A = fac2A ? *fac2A : 0.0;
    record.fac2B = fac2B ? *fac2B : 0.0;
    dzt::host::loadRecord(record);
}

void saveOutputPageSettings(LPCTSTR name)
{
    const CAusgabePageSettings* record = dzt::host::OutputPageSettingsList::instance().find(name);
    if (!record)
        return;
    dzt::host::ProfileSection section(dzt::host::outputSettingsSection(record->name));
    if (!section)
        return;
    section.setInt(u"Height", record->Height);
    for (const auto& f : dzt::host::kFactors)
        section.setText(f.name, dzt::host::factorText(record->*f.field));
}

constinit const dzt::StateRegistration kOutputPageSettingsState { "output-pane settings", +[] { (void)dzt::host::OutputPageSettingsList::instance(); }, &dzt::host::OutputPageSettingsList::reset, &dzt::host::OutputPageSettingsList::reset };
