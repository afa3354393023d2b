#pragma once
// Temperatures, heights and ceiling thicknesses that hold either a number or
// a reference to a project variable: T03, H12, D02. The text is the code;
// its value is the variable's, so a change of the variable changes every
// value that refers to it.

#include "base/units/CEinheiten.h"

// A temperature; accepts "T<n>".
class CztTemperatur : public CTemperatur {
public:
    // The degrees Celsius to start with.
    explicit CztTemperatur(unsigned char celsius = 0);
    ~CztTemperatur() override;
    using CEinheiten::operator=;
    CztTemperatur& operator=(const CztTemperatur& other) = default;
    // A letter T and 1..999, rewritten "T%02d" (kept rewritten when the project does not know it).
    bool acceptText(CString& text) const override;
    // The variable's value for a text (0 when unknown); 0 for a number.
    double getValue() const override;
};

// A height; accepts "H<n>".
class CztHoehe : public CMFtFt {
public:
    // The argument has no effect; the value starts empty.
    explicit CztHoehe(int unused = 0);
    ~CztHoehe() override;
    using CEinheiten::operator=;
    CztHoehe& operator=(const CztHoehe& other) = default;
    // Copies the number or text (the precisions stay); answers the height.
    double operator=(const CEinheiten& other);
    bool acceptText(CString& text) const override;
    double getValue() const override;
    // format with width 0.
    virtual void formatPlain(CString& out) const;
};

// A ceiling thickness; accepts "D<n>". A text is valid only while the project knows it.
class CztDeDicke : public CMFtFt {
public:
    explicit CztDeDicke(int unused = 0);
    ~CztDeDicke() override;
    using CEinheiten::operator=;
    CztDeDicke& operator=(const CztDeDicke& other) = default;
    bool isValid() const override;
    bool acceptText(CString& text) const override;
    double getValue() const override;
    virtual void formatPlain(CString& out) const;
};
