/*
 * Stores variables from the command line in one map for the whole process and looks them up when a
 * formula is evaluated.
 */
#include "host/HostFormulaVariables.h"

#include "host/HostArgs.h"

#include <cctype>
#include <map>

namespace dzthost {

namespace {

std::map<std::u16string, double>& variables()
{
    static std::map<std::u16string, double> values;
    return values;
}

} // namespace

bool addCommandLineVariable(const std::string& binding)
{
    const std::size_t equals = binding.find('=');
    double value = 0;
    // Splits at the first equals sign: "d=2.5" stores 2.5 under "D", and a repeated code replaces
    // the earlier value.
    if (equals == std::string::npos || equals == 0 || !parseDouble(binding.substr(equals + 1), value))
        return false;
    std::string code = binding.substr(0, equals);
    // toupper is undefined for negative values, hence the cast to unsigned char.
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    variables()[dzt::fromUtf8(code)] = value;
    return true;
}

bool resolveCommandLineVariable(LPCTSTR identifier, LPTSTR*, double* value)
{
    auto it = variables().find(identifier);
    // On a miss, value is left untouched.
    if (it == variables().end())
        return false;
    *value = it->second;
    return true;
}

} // namespace dzthost
