/*
 * Holds numbers in the base unit of a setting and converts them to and from text. The number-only
 * class works directly through its setting; the other class may hold a name in place of a number,
 * and getValue then asks the evaluator first, the setting's callbacks second, and last reads the
 * text as a stored number. Input in the display unit is first converted to a stored text and then
 * goes through setText, so both kinds of input share one path. Formatted results sit in ring slots
 * that later calls use again, so a caller that needs one for longer has to copy it.
 */
#include "base/units/dorUnitValue.h"

#include "base/units/ResultRing.h"
#include "base/units/UnitText.h"
#include "base/units/dorUnitEvaluator.h"
#include "base/units/dorUnitSetting.h"

#include <limits>

dorUnitNumber::dorUnitNumber(const double& value_, dorUnitSetting* setting_)
    : setting(setting_)
    , value(value_)
{
}

double& dorUnitNumber::getValueRef()
{
    return value;
}

const double& dorUnitNumber::getValueRef() const
{
    return value;
}

dorUnitNumber& dorUnitNumber::operator=(const double& number)
{
    value = number;
    return *this;
}

dorUnitNumber& dorUnitNumber::operator=(int number)
{
    value = number;
    return *this;
}

dorUnitNumber& dorUnitNumber::operator=(const dorUnitNumber& other)
{
    // The number is copied without conversion, so it keeps its meaning only if both settings have
    // the same base unit.
    value = other.value;
    return *this;
}

LPCTSTR dorUnitNumber::format(int) const
{
    CString& slot = dzt::units::resultRing(dzt::units::RingOf::NumberFormat).next();
    // Without a setting nothing is written below, so the slot must not still show an earlier
    // result.
    slot.Empty();
    if (setting)
        dzt::units::formatInDisplayUnit(slot, value, *setting);
    return slot;
}

bool dorUnitNumber::parse(const TCHAR* text, int)
{
    return parseUnitSettingText(value, text, setting);
}

bool dorUnitNumber::setFromStoredText(const TCHAR* text)
{
    value = evaluateStoredUnitText(text, setting, nullptr);
    return true;
}

dorUnitValue::dorUnitValue(const double& value_, dorUnitSetting* setting_, dorUnitEvaluator* evaluator_)
    : setting(setting_)
    , evaluator(evaluator_)
    , value(value_)
{
}

dorUnitValue& dorUnitValue::operator=(const double& number)
{
    text.Empty();
    value = number;
    return *this;
}

dorUnitValue& dorUnitValue::operator=(int number)
{
    text.Empty();
    value = number;
    return *this;
}

dorUnitValue& dorUnitValue::operator=(const dorUnitValue& other)
{
    if (this != &other) {
        value = other.value;
        text = other.text;
    }
    return *this;
}

bool dorUnitValue::isKnownName(const CString& name) const
{
    if (name.IsEmpty())
        return false;
    // With an evaluator, any held text counts as a name without asking accepts, so storedText
    // hands it back unchanged.
    if (evaluator)
        return true;
    // The callback may rewrite its argument, so it gets a copy and the held spelling stays.
    CString copy(name);
    return setting && setting->acceptCallback && setting->acceptCallback(copy);
}

double dorUnitValue::getValue()
{
    if (text.IsEmpty())
        return value;
    CString name(text);
    if (evaluator && evaluator->accepts(name))
        return evaluator->evaluate(name);
    // Also reached when an evaluator exists but declines the name.
    if (setting && setting->acceptCallback && setting->evaluateCallback && setting->acceptCallback(name))
        return setting->evaluateCallback(name);
    // No longer a known name (a deleted variable): the text becomes its number.
    value = evaluateStoredUnitText(text, setting, evaluator);
    text.Empty();
    return value;
}

dorUnitValue::operator double()
{
    return getValue();
}

bool dorUnitValue::setText(const TCHAR* newText)
{
    const CString given(newText ? newText : u"");
    // Equal apart from case means nothing changes. While a number is held the text is empty, so
    // null or empty input ends here and the number stays.
    if (given.CompareNoCase(text) == 0)
        return true;
    if (evaluator) {
        text = given;
        // The largest double only marks that a name is held; getValue does not return it while the
        // text is there. A text that is not accepted is held too, and getValue turns it into its
        // number on the first read.
        if (evaluator->accepts(text))
            value = std::numeric_limits<double>::max();
        return true;
    }
    if (setting && setting->acceptCallback) {
        text = given;
        if (setting->acceptCallback(text))
            value = std::numeric_limits<double>::max();
        return true;
    }
    text.Empty();
    value = evaluateStoredUnitText(given, setting, evaluator);
    return true;
}

bool dorUnitValue::parseText(const TCHAR* input, int)
{
    CString stored;
    if (!convertUnitInputText(stored, input, setting, evaluator))
        return false;
    return setText(stored);
}

LPCTSTR dorUnitValue::storedText()
{
    if (isKnownName(text))
        return text;
    CString& slot = dzt::units::resultRing(dzt::units::RingOf::ValueStoredText).next();
    slot.Empty();
    const double number = getValue();
    if (setting)
        dzt::units::formatInBaseUnit(slot, number, *setting);
    return slot;
}

LPCTSTR dorUnitValue::formatInUnit(bool keepText, int)
{
    if (keepText && isKnownName(text))
        return text;
    CString& slot = dzt::units::resultRing(dzt::units::RingOf::ValueFormatInUnit).next();
    slot.Empty();
    const double number = getValue();
    if (setting)
        dzt::units::formatInDisplayUnit(slot, number, *setting);
    return slot;
}

CString& dorUnitValue::updateText()
{
    // storedText may return the buffer of text itself, so a separate CString is built before text
    // is assigned.
    text = CString(storedText());
    return text;
}
