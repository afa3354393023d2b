// Fuzzes the readers of typed-in numbers: any UTF-16 text through the
// formula evaluator, its checks, the unit expression language and the
// CEinheiten reader must not crash or read past the text; a result they
// accept is finite (the empty marker aside), and every display text the
// formatter makes of an accepted value reads again.

#include "base/units/CEinheiten.h"
#include "base/units/UnitText.h"
#include "base/units/dorUnitSetting.h"
#include "model/formula/FormulaEvaluator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The rest of the input as UTF-16, or its bytes as Latin-1 units when the mode asks.
std::u16string textOf(const std::uint8_t* data, std::size_t size, bool wide)
{
    std::u16string s;
    if (wide) {
        for (std::size_t i = 0; i + 1 < size; i += 2)
            s += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    } else {
        for (std::size_t i = 0; i < size; ++i)
            s += static_cast<char16_t>(data[i]);
    }
    // The readers take terminated texts.
    const std::size_t nul = s.find(u'\0');
    if (nul != std::u16string::npos)
        s.resize(nul);
    return s;
}

void formula(const std::u16string& text)
{
    suppressFormulaErrors(true);
    std::u16string buffer = text;
    if (evaluateFormula(buffer.data()))
        check(std::isfinite(dzt::formula::formulaValue()) || dzt::formula::formulaValue() < 0);
    CString checked(text);
    checkVariableFormula(checked, u'H');
    CString integer(text);
    checkVariableIntFormula(integer, 0);
    (void)formulaToInt(CString(text));
    suppressFormulaErrors(false);
    takeFormulaErrorCount();
}

void units(const std::u16string& text, std::uint8_t mode)
{
    double value = 0;
    if (!evaluateUnitExpression(value, text.c_str(), usLaengeGebaeude(), nullptr, (mode & 2) != 0))
        return;
    check(std::isfinite(value));
    if (std::fabs(value) > 1e12)
        return;
    for (int format = 0; format <= 3; ++format) {
        CString shown;
        formatUnitValue(shown, value, static_cast<enUnitFormat>(format), mode >> 4);
        double back = 0;
        check(shown.IsEmpty() || evaluateUnitExpression(back, shown, usLaengeGebaeude(), nullptr, false));
    }
}

void einheiten(const std::u16string& text, std::uint8_t mode)
{
    setUnitSystem(mode & 3);
    std::unique_ptr<CEinheiten> value;
    switch ((mode >> 2) & 3) {
    case 0:
        value = std::make_unique<CEinheiten>();
        break;
    case 1:
        value = std::make_unique<CTemperatur>();
        break;
    case 2:
        value = std::make_unique<CMFtFt>();
        break;
    default:
        value = std::make_unique<CWaermestromdichte>();
        break;
    }
    suppressFormulaErrors(true);
    std::u16string buffer = text;
    value->parse(buffer.data());
    CString shown;
    value->format(shown, mode >> 4);
    *value = text.c_str();
    suppressFormulaErrors(false);
    takeFormulaErrorCount();
    setUnitSystem(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const std::u16string text = textOf(data + 1, size - 1, (mode & 1) != 0);
    formula(text);
    units(text, mode);
    einheiten(text, mode);
    return 0;
}
