#pragma once
// CEinheiten: a value of one physical quantity held in SI units (metres,
// square and cubic metres, degrees Celsius, watts, watts per square metre),
// or instead a text (an expression or a variable reference). One process-wide
// unit system (0 metric, 1 imperial, 2 the second imperial variant) chooses
// how values are shown and entered; each value has a display precision per
// unit system. The empty value is minus infinity: not valid, 0.0 as a double.
// Subclasses fix the quantity; classes of other layers accept variable texts.

#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <cstdint>

// Stores the unit system and answers it; nothing inside the library changes it.
int setUnitSystem(int system);
int getUnitSystem();

class CEinheiten {
public:
    CEinheiten();
    CEinheiten(double number);
    CEinheiten(const CEinheiten& other);

    // True for a text and for a finite number.
    virtual bool isValid() const;
    // isValid, and not 0 for a number.
    virtual bool isValidNonZero() const;
    // Whether a non-numeric text may be held (may normalise it); false here.
    virtual bool acceptText(CString& text) const;
    // The number; 0.0 for a text here.
    virtual double getValue() const;
    // The display text in the current unit system, left-padded with blanks to
    // width when width is not 0; an invalid value gives "", a text itself.
    virtual void format(CString& out, int width) const;
    // Reads input into the value (the buffer is modified: "," becomes ".");
    // false for a null text, a refused formula or a text nobody accepts.
    virtual bool parse(LPTSTR text);
    // Stores a number given in the current system's display unit; a text goes.
    virtual void setDisplayValue(double number);
    // The translated unit of the current unit system; here nothing is set.
    virtual void getUnitName(CString& out) const;
    virtual ~CEinheiten();

    // Precision index 0..5 takes the low four bits; other indices are ignored.
    void setPrecision(int index, unsigned value);
    // The precision of an index (2 for one outside 0..5).
    unsigned getPrecision(int index) const;
    void setEmpty();
    // Value and all six precisions.
    void copyFrom(const CEinheiten& other);
    bool isText() const { return m_isText; }
    // The held text; empty for a number.
    const CString& getText() const { return m_text; }
    // Holds the text as it stands (no evaluation, no acceptance); the number goes.
    void holdText(LPCTSTR text);
    // The stored number (minus infinity for the empty value); meaningless for a text.
    double getNumber() const { return m_number; }

    double operator=(double number);
    // A plain decimal ("12.5", blanks around) becomes the number, anything else a held text.
    double operator=(LPCTSTR text);
    // Number or text; the precisions stay.
    CEinheiten& operator=(const CEinheiten& other);
    // The number; getValue for a text; 0.0 for the empty value.
    operator double() const;

    // The number (getValue for a text) combined with the argument; the empty
    // value takes part as minus infinity.
    double operator+(double d) const;
    double operator-(double d) const;
    double operator*(double d) const;
    double operator/(double d) const;
    double operator/(int d) const;
    bool operator>(double d) const;
    bool operator<(double d) const;
    bool operator>(int d) const;
    // Two texts by their texts (case-sensitive), two numbers by their numbers; never a text and a number.
    bool operator==(const CEinheiten& other) const;
    bool operator!=(const CEinheiten& other) const;

    // Equal to d at the display precision of unit system 0; false for non-finite values.
    bool equalsRounded(double d) const;
    bool differsRounded(double d) const;
    // Both rounded to their own precision 0, then compared.
    bool equalsRoundedValue(const CEinheiten& other) const;
    // As equalsRoundedValue with d at two decimals.
    bool equalsRoundedDouble(const double& d) const;

    // True when operator double lies within min..max (inclusive; NaN passes).
    // Otherwise the format message holds (three "%s": lower limit, upper limit,
    // unit name) is filled with the limits in the display unit and false is answered.
    bool checkRange(double min, double max, CString& message);
    // The limits as this value shows them: each stored in the value, formatted,
    // and the value restored.
    void formatLimits(double min, double max, CString& low, CString& high);

protected:
    // The number for an operator: getValue for a text.
    double operand() const;
    // Releases a held text and stores the number.
    void storeNumber(double number);
    // The number formatted with a precision, the "%.*f" of the display classes.
    static void formatNumber(CString& out, double number, unsigned precision);
    // Left-pads with blanks to width (0: none).
    static void padTo(CString& out, int width);

private:
    CString m_text;
    double m_number;
    bool m_isText = false;
    // Six four-bit precisions, index 0 in the lowest bits.
    std::uint32_t m_precisions;
};

class CTemperatur : public CEinheiten {
public:
    CTemperatur();
    CTemperatur(double celsius);
    ~CTemperatur() override;
    void format(CString& out, int width) const override;
    void setDisplayValue(double number) override;
    void getUnitName(CString& out) const override;
};

class CMFtFt : public CEinheiten {
public:
    CMFtFt();
    CMFtFt(double metres);
    ~CMFtFt() override;
    void format(CString& out, int width) const override;
    void setDisplayValue(double number) override;
    void getUnitName(CString& out) const override;
};

class CM2Ft2Ft2 : public CEinheiten {
public:
    CM2Ft2Ft2();
    CM2Ft2Ft2(double squareMetres);
    ~CM2Ft2Ft2() override;
    void format(CString& out, int width) const override;
    void setDisplayValue(double number) override;
    void getUnitName(CString& out) const override;
};

class CM3Ft3Ft3 : public CEinheiten {
public:
    CM3Ft3Ft3();
    CM3Ft3Ft3(double cubicMetres);
    ~CM3Ft3Ft3() override;
    void format(CString& out, int width) const override;
    void setDisplayValue(double number) override;
    void getUnitName(CString& out) const override;
};

class CWBtuhBtuh : public CEinheiten {
public:
    CWBtuhBtuh();
    ~CWBtuhBtuh() override;
    void format(CString& out, int width) const override;
    void setDisplayValue(double number) override;
    void getUnitName(CString& out) const override;
};

class CWaermestromdichte : public CEinheiten {
public:
    CWaermestromdichte();
    ~CWaermestromdichte() override;
    void format(CString& out, int width) const override;
    void setDisplayValue(double number) override;
    void getUnitName(CString& out) const override;
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kUnitSystemState;
