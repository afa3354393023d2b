#include "model/project/VariableRegistry.h"

namespace dzt::model {

namespace {

DWORD packPrefix(std::u16string_view prefix)
{
    DWORD key = 0;
    for (char16_t c : prefix)
        key = (key << 8) | static_cast<DWORD>(c);
    // The first letter ends in the top byte.
    while (key != 0 && key <= 0xFFFFFF)
        key <<= 8;
    return key;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

DWORD variableKey(std::u16string_view prefix, int number)
{
    return packPrefix(prefix) | static_cast<DWORD>(number);
}

DWORD variableKeyOfCode(LPCTSTR code)
{
    std::u16string_view text(code ? code : u"");
    std::size_t digits = 0;
    while (digits < text.size() && !isDigit(text[digits]))
        ++digits;
    DWORD number = 0;
    for (std::size_t i = digits; i < text.size() && isDigit(text[i]); ++i)
        number = number * 10 + static_cast<DWORD>(text[i] - u'0');
    return packPrefix(text.substr(0, digits)) | number;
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
    m_names[key] = name;
}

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
    dzt::model::VariableRegistry::instance().set(
        dzt::model::variableKey(prefix ? prefix : u"", number), value, CString(name ? name : u""));
}

bool getVariableByCode(double& value, LPCTSTR code)
{
    const double* found = dzt::model::VariableRegistry::instance().findValue(dzt::model::variableKeyOfCode(code));
    if (!found)
        return false;
    value = *found;
    return true;
}

constinit const dzt::StateRegistration kProjectVariablesState { "project variables", +[] { (void)dzt::model::VariableRegistry::instance(); }, &dzt::model::VariableRegistry::reset, &dzt::model::VariableRegistry::reset };
