/*
 * Two adapters that let a codec read and write unit values through one interface. Each keeps a
 * reference for the queries and a pointer for the setters, both naming the same object, so a set
 * shows in the next query. Made from a constant value, the pointer is null and the setters do
 * nothing. The adapters own nothing, so the value must outlive them.
 */
#include "model/pronode/UnitValueCodec.h"

#include "base/units/CEinheiten.h"
#include "base/units/dorUnitValue.h"

#include <cmath>
#include <limits>

namespace dzt {

EinheitenCodecValue::EinheitenCodecValue(CEinheiten& value)
    : m_value(value)
    , m_target(&value)
{
}

EinheitenCodecValue::EinheitenCodecValue(const CEinheiten& value)
    : m_value(value)
    , m_target(nullptr)
{
}

EinheitenCodecValue::~EinheitenCodecValue() = default;

bool EinheitenCodecValue::isValid() const
{
    // Held text is valid whatever the number; without text, an infinity or NaN makes the value
    // invalid.
    return m_value.isText() || std::isfinite(m_value.getNumber());
}

bool EinheitenCodecValue::hasText() const
{
    return m_value.isText();
}

CString EinheitenCodecValue::getText() const
{
    return m_value.getText();
}

double EinheitenCodecValue::getSI() const
{
    // Held text answers 0.0, so ask hasText() first to tell it from a real zero.
    return m_value.isText() ? 0.0 : m_value.getNumber();
}

void EinheitenCodecValue::setEmpty()
{
    if (m_target)
        m_target->setEmpty();
}

void EinheitenCodecValue::setSI(double value)
{
    if (m_target)
        *m_target = value;
}

void EinheitenCodecValue::setText(LPCTSTR text)
{
    if (!m_target)
        return;
    // Null and "" are treated alike and end only a held text: a value holding the number 2.5 keeps
    // it.
    if (text && *text)
        m_target->holdText(text);
    else if (m_target->isText())
        m_target->setEmpty();
}

UnitSettingCodecValue::UnitSettingCodecValue(dorUnitValue& value)
    : m_value(value)
    , m_target(&value)
{
}

UnitSettingCodecValue::UnitSettingCodecValue(const dorUnitValue& value)
    : m_value(value)
    , m_target(nullptr)
{
}

UnitSettingCodecValue::~UnitSettingCodecValue() = default;

bool UnitSettingCodecValue::isValid() const
{
    return !m_value.text.IsEmpty() || std::isfinite(m_value.value);
}

bool UnitSettingCodecValue::hasText() const
{
    return !m_value.text.IsEmpty();
}

CString UnitSettingCodecValue::getText() const
{
    return m_value.text;
}

double UnitSettingCodecValue::getSI() const
{
    return m_value.text.IsEmpty() ? m_value.value : 0.0;
}

void UnitSettingCodecValue::setEmpty()
{
    if (m_target)
        *m_target = -std::numeric_limits<double>::infinity();
}

void UnitSettingCodecValue::setSI(double value)
{
    if (m_target)
        *m_target = value;
}

void UnitSettingCodecValue::setText(LPCTSTR text)
{
    if (!m_target)
        return;
    if (text && *text) {
        m_target->text = text;
        // This number is finite, so it can't mark the text by itself; getSI() hides it behind 0.0
        // while the text is held.
        m_target->value = std::numeric_limits<double>::max();
    } else if (!m_target->text.IsEmpty()) {
        setEmpty();
    }
}

} // namespace dzt
