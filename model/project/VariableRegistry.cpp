/*
 * Stores values and names in two separate maps under the same packed key, so a variable may have
 * either one without the other. Values sit in a hash map for quick lookup, names in an ordered map
 * so that one prefix can be walked as a range. The free functions check the number before they
 * build a key, because the packing itself does not limit it.
 */
#include "model/project/VariableRegistry.h"

namespace dzt::model {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The number of a code's digits, or -1 when it does not fit the key's low byte.
int codeNumber(std::u16string_view digits)
{
    int number = 0;
    for (char16_t c : digits) {
        if (!isDigit(c))
            break;
        number = number * 10 + (c - u'0');
        // Tested after each digit, so a long run of digits ends here before the int can overflow.
        // "256" passes 2 and 25 and gives -1 at 256; no digits at all give 0.
        if (!isVariableNumber(number))
            return -1;
    }
    return number;
}

} // namespace

// Shifts the letters in from the right, then moves the result up until the top byte is filled:
// "TS" becomes 0x5453, then 0x545300 and 0x54530000. The test for 0 keeps an empty prefix from
// looping forever.
DWORD packVariablePrefix(std::u16string_view prefix)
{
    DWORD key = 0;
    for (char16_t c : prefix)
        key = (key << 8) | static_cast<DWORD>(c);
    // The first letter ends in the top byte.
    while (key != 0 && key <= 0xFFFFFF)
        key <<= 8;
    return key;
}

DWORD variableKey(std::u16string_view prefix, int number)
{
    return packVariablePrefix(prefix) | static_cast<DWORD>(number);
}

// Leading zeros do not count, so "H1" and "H01" give the same key. The number is not limited here:
// 256 would set a bit above the low byte, so getVariableByCode checks the code with codeNumber
// first.
DWORD variableKeyOfCode(LPCTSTR code)
{
    std::u16string_view text(code ? code : u"");
    std::size_t digits = 0;
    while (digits < text.size() && !isDigit(text[digits]))
        ++digits;
    DWORD number = 0;
    for (std::size_t i = digits; i < text.size() && isDigit(text[i]); ++i)
        number = number * 10 + static_cast<DWORD>(text[i] - u'0');
    return packVariablePrefix(text.substr(0, digits)) | number;
}

VariableRegistry& VariableRegistry::instance()
{
    static VariableRegistry registry;
    return registry;
}

void VariableRegistry::reset()
{
    instance().clear();
}

void VariableRegistry::set(DWORD key, double value, const CString& name)
{
    m_values[key] = value;
    // A variable without a name is one the table does not write.
    setName(key, name);
}

void VariableRegistry::setName(DWORD key, const CString& name)
{
    if (name.IsEmpty())
        m_names.erase(key);
    else
        m_names[key] = name;
}

void VariableRegistry::setValue(DWORD key, double value)
{
    m_values[key] = value;
}

// Keys of one prefix are neighbours in the ordered map, so the walk starts at number 0 and ends at
// the first key with other upper bytes. The visitor must not erase the entry it is given, as the
// iterator advances from it afterwards.
void VariableRegistry::forEachName(
    DWORD packedPrefix, const std::function<void(DWORD key, const CString& name)>& visit) const
{
    for (auto it = m_names.lower_bound(packedPrefix); it != m_names.end() && (it->first & ~0xFFu) == packedPrefix;
         ++it)
        visit(it->first, it->second);
}

// Counts the union of both maps: values for A and B with names for B and C give 2 + 1 = 3.
std::size_t VariableRegistry::size() const
{
    std::size_t count = m_values.size();
    for (const auto& [key, name] : m_names)
        count += m_values.count(key) == 0 ? 1 : 0;
    return count;
}

// The pointer stays good while other keys are added, but not after clear().
const double* VariableRegistry::findValue(DWORD key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

const CString* VariableRegistry::findName(DWORD key) const
{
    auto it = m_names.find(key);
    return it == m_names.end() ? nullptr : &it->second;
}

void VariableRegistry::clear()
{
    m_names.clear();
    m_values.clear();
}

} // namespace dzt::model

void registerVariable(double value, LPCTSTR name, LPCTSTR prefix, int number)
{
    // An empty prefix addresses nothing, and a number beyond the low byte would land on another prefix's key.
    const DWORD packed = dzt::model::packVariablePrefix(prefix ? prefix : u"");
    if (packed == 0 || !dzt::model::isVariableNumber(number))
        return;
    // A null name becomes an empty one, which makes set() remove a name stored earlier.
    dzt::model::VariableRegistry::instance().set(packed | static_cast<DWORD>(number), value, CString(name ? name : u""));
}

bool getVariableByCode(double& value, LPCTSTR code)
{
    std::u16string_view text(code ? code : u"");
    std::size_t digits = 0;
    while (digits < text.size() && (text[digits] < u'0' || text[digits] > u'9'))
        ++digits;
    // A code without digits counts as number 0, so "H" and "H0" address the same variable.
    if (dzt::model::codeNumber(text.substr(digits)) < 0)
        return false;
    const double* found = dzt::model::VariableRegistry::instance().findValue(dzt::model::variableKeyOfCode(code));
    if (!found)
        return false;
    value = *found;
    return true;
}

constinit const dzt::StateRegistration kProjectVariablesState { "project variables", +[] { (void)dzt::model::VariableRegistry::instance(); }, &dzt::model::VariableRegistry::reset, &dzt::model::VariableRegistry::reset };
