// The formulas-and-units group the library installs: the evaluator reads the
// variable tables of the project's first variables folder, the unit
// settings' callbacks read the project's variables, and the element check
// takes the evaluator's errors.

#include "base/host/OutputPane.h"
#include "base/services/ServiceRecord.h"
#include "base/units/dorUnitSetting.h"
#include "model/element/CProElement.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/project/CProjekt.h"
#include "model/project/ModelBuildingServices.h"
#include "model/project/ProjectFormulaServices.h"
#include "model/project/VariableRegistry.h"
#include "platform/core/Format.h"
#include "tests/testkit/OutputPaneTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A variable table of the test's own: it reads the project's variables under its letter.
class TestTable : public CProElement, public dzt::FormulaVariableTable {
public:
    explicit TestTable(LPCTSTR letter)
        : CProElement(PT_VARTABELLE)
    {
        setNamePattern(letter);
    }
    bool getVariableValue(double& value, int n) override
    {
        return getVariableByCode(value, CString(dzt::formatW(u"%s%02d", getNamePattern(), n)));
    }
};

// Master-data roots as plain elements, so the project has a variables root.
struct Roots final : dzt::model::ModelBuildingServices {
    CProElement* createMasterDataRoot(enProType type) override { return new CProElement(type); }
};

class ProjectFormulaServicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::services().elements = &m_roots;
        dzt::host::setOutputPaneWindow(m_pane.window());
    }

    CProElement* makeFolder()
    {
        CProElement* root = getCurrentProjekt()->getVarsTreeItem();
        root->addChild(new CProElement(PT_STDFLAECHEN));
        return root->addChild(new CProElement(PT_VARIABLEN));
    }

    Roots m_roots;
    dzt::test::RecordingPane m_pane;
};

TEST_F(ProjectFormulaServicesTest, TheLibraryInstallsIt)
{
    EXPECT_NE(dynamic_cast<dzt::model::ProjectFormulaServices*>(&dzt::formulaServices()), nullptr);
    EXPECT_NE(dzt::formulaServices().numberEvaluator(), nullptr);
}

TEST_F(ProjectFormulaServicesTest, TheEvaluatorReadsTheFoldersTables)
{
    EXPECT_FALSE(dzt::formulaServices().hasVariableFolder());
    CProElement* folder = makeFolder();
    EXPECT_TRUE(dzt::formulaServices().hasVariableFolder());
    folder->addChild(new TestTable(u"H"));
    // A table of another class is no variable table.
    auto* plain = new CProElement(PT_VARTABELLE);
    plain->setNamePattern(u"P");
    folder->addChild(plain);
    registerVariable(2.75, u"Geschoss", u"H", 1);

    CString text(u"h1*2");
    EXPECT_TRUE(checkVariableFormula(text, u'H'));
    EXPECT_EQ(text, u"H01 * 2.00");
    EXPECT_EQ(formulaToDouble(text), 5.5);
    registerVariable(3, u"Geschoss", u"H", 1);
    EXPECT_EQ(formulaToDouble(text), 6);
    EXPECT_EQ(takeFormulaErrorCount(), 0);

    EXPECT_EQ(formulaToDouble(u"H2"), 0);
    EXPECT_EQ(formulaToDouble(u"P1"), 0);
    EXPECT_EQ(takeFormulaErrorCount(), 3);
    ASSERT_GE(m_pane.entries.size(), 2u);
    EXPECT_NE(m_pane.entries[0]->text.Find(u"Variable ist nicht vorhanden."), -1);
    EXPECT_NE(m_pane.entries[1]->text.Find(u"Variable <P01> ist nicht vorhanden"), -1);
}

TEST_F(ProjectFormulaServicesTest, UnitSettingsReadTheProjectsVariables)
{
    registerVariable(2.5, u"", u"H", 5);
    CString text(u"h5");
    EXPECT_TRUE(acceptHeightVariable(text));
    EXPECT_EQ(evaluateProjectVariable(u"H05"), 2.5);
    EXPECT_EQ(evaluateProjectVariable(u"H06"), 0.0);
}

// Regression: the element check's formula errors were always 0.
TEST_F(ProjectFormulaServicesTest, TheElementCheckTakesTheEvaluatorsErrors)
{
    CProElement element(PT_RAUM);
    formulaTextToDouble(u"2/0");
    formulaTextToDouble(u"(2");
    element.checkElement(0);
    EXPECT_EQ(element.getProblemCount(), 2);
    EXPECT_EQ(takeFormulaErrorCount(), 0);
}

} // namespace
