#pragma once
// The project variables: a name and a value per 32-bit key. The key packs the
// prefix letters (the first in the top byte) and the number ("H01" is
// 0x48000001, "TS12" 0x5453000C).

#include "platform/core/StateRegistration.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <unordered_map>

// Stores the name and the value under the key of prefix and number; an existing entry is replaced.
void registerVariable(double value, LPCTSTR name, LPCTSTR prefix, int number);
// False (value untouched) for a code whose key is not registered.
bool getVariableByCode(double& value, LPCTSTR code);

namespace dzt::model {

// The key of a prefix and a number; a prefix of more than four letters keeps the last four.
DWORD variableKey(std::u16string_view prefix, int number);
// The key of a code: the letters before the first digit and the number the digits give.
DWORD variableKeyOfCode(LPCTSTR code);

class VariableRegistry {
public:
    static VariableRegistry& instance();
    static void reset();

    void set(DWORD key, double value, const CString& name);
    const double* findValue(DWORD key) const;
    const CString* findName(DWORD key) const;
    void clear();
    std::size_t size() const { return m_values.size(); }

private:
    std::unordered_map<DWORD, double> m_values;
    std::unordered_map<DWORD, CString> m_names;
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kProjectVariablesState;
