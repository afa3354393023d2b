#pragma once
// The exchanges of values bound to unit settings, with the label beside the
// edit, and the popup that switches the focused edit's setting to another
// display unit, format or precision. min and max are in the base unit; a min
// equal to the largest double turns the range check off. A range message is
// a format with three "%s": lower limit, upper limit, unit symbol. Every save
// reads the edit's whole text. The trailing argument is passed on and has no
// effect, except that for ddxUnitEdit a value of 0.0 loads a stored
// expression without converting the names in it.

#include "platform/afx/CDialog.h"

#include <limits>

class dorUnitEvaluator;
class dorUnitSetting;

inline constexpr double kUnitRangeOff = std::numeric_limits<double>::max();

// A stored text (an accepted name, else the number in the base unit). Input
// that does not convert shows "Geben Sie eine Zahl ein", a value out of range
// the range message (or "Geben Sie bitte einen Wert zwischen %s und %s %s an.");
// both fail the exchange and leave the text. A value that is no number passes.
void ddxUnitEdit(CDataExchange* dx, int controlId, CString& storedText, const dorUnitSetting* setting, bool withLabel,
    dorUnitEvaluator* evaluator, double min = kUnitRangeOff, double max = kUnitRangeOff,
    const TCHAR* rangeMessage = nullptr, const double& extra = 1.0);
// A number in the base unit. A value out of range fails the exchange, showing
// the range message only when one is given.
void ddxUnitEditNumber(CDataExchange* dx, int controlId, double& baseValue, const dorUnitSetting* setting,
    bool withLabel, double min = kUnitRangeOff, double max = kUnitRangeOff, const TCHAR* rangeMessage = nullptr,
    const double& extra = 1.0);

// The popup of the edit that has the focus: its setting's units, the formats
// of the display unit and the precisions, the current ones checked; a choice
// changes the setting and the dialog loads again, until the menu closes
// without one. Nothing when the focus is on no unit edit or its dialog
// refuses to save.
void showUnitPopupMenu();
// The argument is ignored.
void runUnitPopupMenu(void* unused);
