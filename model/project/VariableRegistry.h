#pragma once
// The project variables: a name and a value per 32-bit key. The key packs the
// prefix letters (the first in the top byte) and the number ("H01" is
// 0x48000001, "TS12" 0x5453000C).

#include "platform/core/StateRegistration.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <map>
#include <unordered_map>

// Stores the name and the value under the key of prefix and number; an existing entry is
// replaced. A prefix that packs to 0 or a number outside 0..255 stores nothing.
void registerVariable(double value, LPCTSTR name, LPCTSTR prefix, int number);
// False (value untouched) for a code whose key is not registered or whose number does not fit the key.
bool getVariableByCode(double& value, LPCTSTR code);

namespace dzt::model {

// The prefix packed as the upper bytes of its keys (the first letter in the top byte);
// a prefix of more than four letters keeps the last four, an empty one packs to 0.
DWORD packVariablePrefix(std::u16string_view prefix);
// The key of a prefix and a number; a prefix of more than four letters keeps the last four.
DWORD variableKey(std::u16string_view prefix, int number);
// True for a number the low byte of a key holds.
constexpr bool isVariableNumber(int number)
{
    return number >= 0 && number <= 0xFF;
}
// The key of a code: the letters before the first digit and the number the digits give.
DWORD variableKeyOfCode(LPCTSTR code);

class VariableRegistry {
public:
    static VariableRegistry& instance();
    static void reset();

    void set(DWORD key, double value, const CString& name);
    // An empty name removes the name alone; the value stays.
    void setName(DWORD key, const CString& name);
    void setValue(DWORD key, double value);
    const double* findValue(DWORD key) const;
    const CString* findName(DWORD key) const;
    // Every named variable whose key has the packed prefix above its low byte, in
    // ascending key order.
    void forEachName(DWORD packedPrefix, const std::function<void(DWORD key, const CString& name)>& visit) const;
    void clear();
    // The number of variables, named or with a value.
    std::size_t size() const;

private:
    std::unordered_map<DWORD, double> m_values;
    std::map<DWORD, CString> m_names;
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kProjectVariablesState;
