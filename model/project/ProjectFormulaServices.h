#pragma once
// The formulas-and-units group as the data model fills it: the evaluator's
// part, and the project's variables and variable tables that the unit
// values and the evaluator read.

#include "model/formula/EvaluatorServices.h"

class CProElement;

namespace dzt::model {

class ProjectFormulaServices : public dzt::formula::EvaluatorServices {
public:
    ~ProjectFormulaServices() override;
    // The project's variable registry.
    bool getVariableByCode(double& value, LPCTSTR code) override;
    // The first variables folder (type 4501) below the project's variables root.
    bool hasVariableFolder() override;
    // The folder's child whose number text is the letter, when it is a variable table.
    FormulaVariableTable* findVariableTable(TCHAR letter) override;

private:
    CProElement* variableFolder();
};

} // namespace dzt::model
