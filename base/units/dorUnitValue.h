#pragma once
// Numbers bound to a unit setting, held in its base unit: dorUnitNumber
// holds a number only; dorUnitValue a number or a held text (such as the
// variable code "H05"), valued through an optional evaluator or the
// setting's callbacks. Both need a setting for everything that converts.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <limits>

class CDataExchange;
class dorUnitEvaluator;
class dorUnitSetting;

class dorUnitNumber {
public:
    dorUnitNumber(const double& value, dorUnitSetting* setting);

    double& getValueRef();
    const double& getValueRef() const;
    dorUnitNumber& operator=(const double& number);
    dorUnitNumber& operator=(int number);
    // The value only; the setting stays.
    dorUnitNumber& operator=(const dorUnitNumber& other);

    // The value in the display unit, format and precision, from a ring of its own.
    LPCTSTR format(int unused = 0) const;
    // Input in the display unit; false (value untouched) when it does not read.
    bool parse(const TCHAR* text, int unused = 0);
    // The value of a stored text; true.
    bool setFromStoredText(const TCHAR* text);
    // The exchange with an edit (defined with the unit edits in ui/units): loads
    // the number, saves through a stored text.
    void ddx(CDataExchange* dx, int controlId, bool withLabel, double min = std::numeric_limits<double>::max(),
        double max = std::numeric_limits<double>::max(), const TCHAR* rangeMessage = nullptr, const double& extra = 1.0);

    dorUnitSetting* setting;
    double value;
};

class dorUnitValue {
public:
    dorUnitValue(const double& value, dorUnitSetting* setting, dorUnitEvaluator* evaluator = nullptr);

    // A number; the text is emptied.
    dorUnitValue& operator=(const double& number);
    dorUnitValue& operator=(int number);
    // Number and text; setting and evaluator stay.
    dorUnitValue& operator=(const dorUnitValue& other);

    // The value in the base unit. A text that is no longer a known name becomes
    // its number here, and the text is emptied.
    double getValue();
    operator double();
    // Sets the value from a stored text (a name is held as text); true.
    bool setText(const TCHAR* text);
    // Input in the display unit; false when it does not convert.
    bool parseText(const TCHAR* input, int unused = 0);
    // The held name, else the number as a stored text (ring).
    LPCTSTR storedText();
    // The held name with keepText, else the display text (ring).
    LPCTSTR formatInUnit(bool keepText, int unused = 0);
    // Sets the text to the stored text.
    CString& updateText();
    // The exchange with an edit (defined with the unit edits in ui/units): loads
    // the number, or the text when one is held; saves through setText.
    void ddx(CDataExchange* dx, int controlId, bool withLabel, double min = std::numeric_limits<double>::max(),
        double max = std::numeric_limits<double>::max(), const TCHAR* rangeMessage = nullptr, const double& extra = 1.0);

    dorUnitSetting* setting;
    dorUnitEvaluator* evaluator;
    // The largest double while a text is held.
    double value;
    CString text;

private:
    bool isKnownName(const CString& name) const;
};
