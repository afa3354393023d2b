#pragma once
// What the value codec, the element checks and the unit values need of the
// formula evaluator and of the project's variables, and what the evaluator
// reads of the project's variable tables. The base keeps the errors reported
// to it until an element's check takes them, so no count is lost between a
// formula and the check; it knows no variable and refuses every formula.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace dzt {

class ICodecNumberEvaluator;

// A variable table of the project as the evaluator reads it.
class FormulaVariableTable {
public:
    virtual ~FormulaVariableTable();
    // The value of variable n; false (value untouched) when the table has none.
    virtual bool getVariableValue(double& value, int n) = 0;
};

class FormulaServices {
public:
    virtual ~FormulaServices();
    // The evaluator of number texts, or null for the codec's own reading (the base).
    virtual ICodecNumberEvaluator* numberEvaluator();
    // Counts errors of a formula evaluation.
    virtual void addFormulaErrors(int count);
    // The errors counted since the last call (the count is reset).
    virtual int takeFormulaErrorCount();

    // --- what the unit values ask ---
    // The current project's variable of the code ("H05"); false (value untouched)
    // when it has none. The base: false.
    virtual bool getVariableByCode(double& value, LPCTSTR code);
    // Validates a formula that may use only variables of the letter (0: none) and
    // rewrites it into its normalised text; the base refuses (false, text untouched).
    virtual bool checkVariableFormula(CString& text, TCHAR allowedLetter);
    // The formula's value; 0 when it is empty or fails (the base: 0).
    virtual double formulaToDouble(const CString& text);

    // --- what the evaluator reads of the project ---
    // True when the project has a variables folder. The base: false.
    virtual bool hasVariableFolder();
    // The folder's table whose number text is the letter, or null (the base).
    virtual FormulaVariableTable* findVariableTable(TCHAR letter);

private:
    int m_errors = 0;
};

} // namespace dzt
