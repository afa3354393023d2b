#pragma once
// What a caller may pass to resolve names in unit texts: asked before the
// setting's own accept and evaluate callbacks.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class dorUnitEvaluator {
public:
    // Whether the text is a name this evaluator values; may rewrite it into its normal form.
    virtual bool accepts(CString& text) = 0;
    // The value of an accepted text, in the setting's base unit.
    virtual double evaluate(const TCHAR* text) = 0;
    virtual ~dorUnitEvaluator();
};
