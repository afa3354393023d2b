#pragma once
// The exchange of CEinheiten values: the edit gets a static label with the
// unit name of the current unit system beside it (its window handle is the
// edit's user data), which later exchanges keep visible with the edit and
// named after the unit system; the range validation that follows it.

#include "platform/afx/CStatic.h"

class CDataExchange;
class CEinheiten;

// A plain static text; it deletes its own object once its window is gone,
// as it lives as long as its window.
class CEinhStatic : public CStatic {
    DECLARE_DYNAMIC(CEinhStatic)
public:
    CEinhStatic();
    ~CEinhStatic() override;

protected:
    void PostNcDestroy() override;
};

// Save: the edit's whole text (its first "," shown as "."); empty sets the
// empty value; an accepted text is held; else a formula without variables
// gives the display value, and anything else shows AFX_IDP_PARSE_REAL and
// fails. Load: the formatted value, "" when it is not valid.
void ddxEinheiten(CDataExchange* dx, int controlId, CEinheiten& value);
// On save a value outside min..max (min raised to max when above it; the empty
// value counts as minus infinity, a value that is no number passes) shows the
// message (three "%s": lower limit, upper limit, unit name) and fails.
void ddvEinheitenMinMax(CDataExchange* dx, CEinheiten& value, double min, double max, const TCHAR* message);
