#pragma once
// What the value codec and the element checks need of the formula evaluator.
// The base keeps the errors reported to it until an element's check takes
// them, so no count is lost between a formula and the check.

namespace dzt {

class ICodecNumberEvaluator;

class FormulaServices {
public:
    virtual ~FormulaServices();
    // The evaluator of number texts, or null for the codec's own reading (the base).
    virtual ICodecNumberEvaluator* numberEvaluator();
    // Counts errors of a formula evaluation.
    virtual void addFormulaErrors(int count);
    // The errors counted since the last call (the count is reset).
    virtual int takeFormulaErrorCount();

private:
    int m_errors = 0;
};

} // namespace dzt
