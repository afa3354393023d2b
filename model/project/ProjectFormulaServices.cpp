/*
 * Answers the formula evaluator's questions about variables from the current project. The folder
 * is looked up again on each call, so replacing the project or its variables leaves no stale
 * pointer here.
 */
#include "model/project/ProjectFormulaServices.h"

#include "base/services/BuildingServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/CProElement.h"
#include "model/project/CProjekt.h"
#include "model/project/VariableRegistry.h"

namespace dzt::model {

ProjectFormulaServices::~ProjectFormulaServices() = default;

bool ProjectFormulaServices::getVariableByCode(double& value, LPCTSTR code)
{
    return ::getVariableByCode(value, code);
}

CProElement* ProjectFormulaServices::variableFolder()
{
    return buildingServices().variableTableFolder(getCurrentProjekt()->getVarsTreeItem());
}

bool ProjectFormulaServices::hasVariableFolder()
{
    return variableFolder() != nullptr;
}

FormulaVariableTable* ProjectFormulaServices::findVariableTable(TCHAR letter)
{
    CProElement* folder = variableFolder();
    if (!folder)
        return nullptr;
    const CString wanted(letter);
    for (const auto& child : folder->children()) {
        // The first child with this number text decides: if it is no variable table the cast gives
        // null, and later children are not tried.
        if (child && child->getNumberText() == wanted)
            return dynamic_cast<FormulaVariableTable*>(child.get());
    }
    return nullptr;
}

} // namespace dzt::model
