/*
 * Adds the formula evaluator's text state to the caller's registrations.
 */
#include "model/formula/ModelFormulaState.h"

#include "model/formula/FormulaEvaluator.h"

void registerModelFormulaState(dzt::StateRegistrations& into)
{
    into.add(kFormulaTextState);
}
