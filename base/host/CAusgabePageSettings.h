#pragma once
// The output pane's layout per view: a height and four factors that only the
// pane interprets. Records are kept by name in registration order and stored
// in the application's profile, section "AusgabeSettings_<name>".

#include "platform/core/StateRegistration.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <vector>

struct CAusgabePageSettings {
    CString name;
    int Height = 0;
    double fac1A = 0.0;
    double fac1B = 0.0;
    double fac2A = 0.0;
    double fac2B = 0.0;
};

// A name registered before keeps its record and values; otherwise the record
// is appended and loaded from the profile, values missing there keeping the
// defaults given. A null name registers nothing; a null factor counts as 0.
void registerOutputSettings(
    LPCTSTR name, int height, const double* fac1A, const double* fac1B, const double* fac2A, const double* fac2B);
// Writes the record of that name to the profile; nothing when it is not registered.
void saveOutputPageSettings(LPCTSTR name);

namespace dzt::host {

class OutputPageSettingsList {
public:
    static OutputPageSettingsList& instance();
    static void reset();

    // The record of that name (compared with case), or null.
    CAusgabePageSettings* find(LPCTSTR name) const;
    CAusgabePageSettings& append(LPCTSTR name);
    const std::vector<std::unique_ptr<CAusgabePageSettings>>& records() const { return m_records; }

private:
    std::vector<std::unique_ptr<CAusgabePageSettings>> m_records;
};

// The profile section of a record's name.
CString outputSettingsSection(LPCTSTR name);
// A factor text as the profile holds it: a leading decimal number (point as
// separator), 0 when the text does not start with a finite one ("nan", "inf").
double parseOutputFactor(const CString& text);

} // namespace dzt::host

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kOutputPageSettingsState;
