#pragma once
// The unit values as the value codec sees them: a CEinheiten or a
// dorUnitValue behind ICodecUnitValue, so the codec's unit-value fields
// write and read the real classes and base/ needs no codec header.
//
//     writer.addUnitValue(dzt::EinheitenCodecValue(height));
//     reader.getUnitValue(dzt::EinheitenCodecValue(height), true);

#include "model/pronode/CodecServices.h"

class CEinheiten;
class dorUnitValue;

namespace dzt {

// A CEinheiten: its number in SI units, its held text (taken as it stands,
// not accepted or evaluated) or the empty value. Made from a constant value
// it only answers.
class EinheitenCodecValue final : public ICodecUnitValue {
public:
    explicit EinheitenCodecValue(CEinheiten& value);
    explicit EinheitenCodecValue(const CEinheiten& value);
    ~EinheitenCodecValue() override;

    bool isValid() const override;
    bool hasText() const override;
    CString getText() const override;
    double getSI() const override;
    void setEmpty() override;
    void setSI(double value) override;
    // An empty text turns a held text into the empty value.
    void setText(LPCTSTR text) override;

private:
    const CEinheiten& m_value;
    CEinheiten* m_target;
};

// A dorUnitValue: its number in the setting's base unit or its held text.
class UnitSettingCodecValue final : public ICodecUnitValue {
public:
    explicit UnitSettingCodecValue(dorUnitValue& value);
    explicit UnitSettingCodecValue(const dorUnitValue& value);
    ~UnitSettingCodecValue() override;

    bool isValid() const override;
    bool hasText() const override;
    CString getText() const override;
    double getSI() const override;
    // Minus infinity, as for CEinheiten.
    void setEmpty() override;
    void setSI(double value) override;
    // The text is held with the largest double as the number; an empty text
    // turns a held text into the empty value.
    void setText(LPCTSTR text) override;

private:
    const dorUnitValue& m_value;
    dorUnitValue* m_target;
};

} // namespace dzt
