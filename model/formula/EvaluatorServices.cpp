/*
 * Routes the number fields, formula checks and error counts of the services interface to the
 * global formula evaluator.
 */
#include "model/formula/EvaluatorServices.h"

#include "model/formula/FormulaEvaluator.h"

namespace dzt::formula {

FormulaNumberEvaluator::~FormulaNumberEvaluator() = default;

double FormulaNumberEvaluator::evaluate(std::u16string_view text)
{
    // The evaluator refuses a nested evaluation and would answer 0 here.
    if (formulaBusy())
        return parseNumberText(text);
    return formulaViewToDouble(text);
}

EvaluatorServices::~EvaluatorServices() = default;

ICodecNumberEvaluator* EvaluatorServices::numberEvaluator()
{
    return &m_numbers;
}

int EvaluatorServices::takeFormulaErrorCount()
{
    // The "::" picks the global function; without it the override would call itself.
    return ::takeFormulaErrorCount() + FormulaServices::takeFormulaErrorCount();
}

bool EvaluatorServices::checkVariableFormula(CString& text, TCHAR allowedLetter)
{
    return ::checkVariableFormula(text, allowedLetter);
}

double EvaluatorServices::formulaToDouble(const CString& text)
{
    return ::formulaToDouble(text);
}

} // namespace dzt::formula
