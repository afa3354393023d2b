#pragma once
// The formulas-and-units group as the formula evaluator fills it: number
// fields of the codec are evaluated, the element check takes the
// evaluator's error count, and the unit values validate and evaluate their
// formulas here. What the evaluator reads of the project (variables, tables)
// stays the base's until the project's subclass answers it.

#include "base/services/FormulaServices.h"
#include "model/pronode/CodecServices.h"

namespace dzt::formula {

// Number texts of the codec through the evaluator; while an evaluation runs
// (a resolver reading a value) the plain reading, as the text is a plain number.
class FormulaNumberEvaluator final : public ICodecNumberEvaluator {
public:
    ~FormulaNumberEvaluator() override;
    double evaluate(std::u16string_view text) override;
};

class EvaluatorServices : public FormulaServices {
public:
    ~EvaluatorServices() override;
    ICodecNumberEvaluator* numberEvaluator() override;
    // The evaluator's errors and those added to the group.
    int takeFormulaErrorCount() override;
    bool checkVariableFormula(CString& text, TCHAR allowedLetter) override;
    double formulaToDouble(const CString& text) override;

private:
    FormulaNumberEvaluator m_numbers;
};

} // namespace dzt::formula
