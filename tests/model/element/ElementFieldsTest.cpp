// Field tables: the element base writes a class's attributes in the order of
// their first rows (fields in row order, marked empty ones left out), reads
// them back field by field, and answers the class's codes before its template
// and extensions; a derived table puts its base's attributes first.

#include "model/element/ElementFields.h"

#include "base/units/dorUnitSetting.h"
#include "model/project/CztVariableValues.h"
#include "model/project/VariableRegistry.h"

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/CodecServices.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/ElementTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace dzt::model;
using namespace dzt::test;

// A field of every kind: "GD" holds count, area and label (its label row stands
// after "Kat"); "Kat" a string-table reference left out when empty; "Lvl" a level
// through accessors (left out when 0) and a floor count; "HUEB" is answered only.
class FieldElement : public CProElement {
    DZT_ELEMENT_ROW(Raum)
    DZT_ELEMENT_FIELDS
public:
    FieldElement()
        : CProElement(PT_RAUM)
    {
    }
    ~FieldElement() override;

    int getLevel() const { return m_level; }
    void setLevel(int level)
    {
        m_level = level;
        ++levelSets;
        // A setter may read a value of its own (as a formula does) in the middle of the attribute.
        if (nestedRead) {
            int ignored = 0;
            attValueSetSource(u"99:98:");
            attValueGetInt(ignored, true);
        }
    }

    int count = 0;
    double area = 0;
    CString label;
    CString catalogue;
    int floors = 0;
    double height = 0;
    int levelSets = 0;
    bool nestedRead = false;

private:
    int m_level = 0;
};

FieldElement::~FieldElement() = default;

constinit const ElementField FieldElement::kFields[] = {
    field<&FieldElement::count>(u"GD", makeValueCode("CNT_"), FieldKind::Int),
    field<&FieldElement::area>(u"GD", makeValueCode("AREA"), FieldKind::Double),
    field<&FieldElement::catalogue>(u"Kat", makeValueCode("KAT_"), FieldKind::StringRef, kFieldOmitEmpty),
    field<&FieldElement::label>(u"GD", makeValueCode("LBL_"), FieldKind::Text, kFieldKeepWhenEmpty),
    field<&FieldElement::getLevel, &FieldElement::setLevel>(
        u"Lvl", makeValueCode("LEVL"), FieldKind::Int, kFieldOmitEmpty),
    field<&FieldElement::floors>(u"Lvl", 0, FieldKind::Int),
    field<&FieldElement::height>(nullptr, makeValueCode("HUEB"), FieldKind::Double, kFieldReadOnly),
};
constinit const FieldTable FieldElement::kFieldTable { FieldElement::kFields };

// A class that adds a field to a class with fields: "Mehr", whose code "AREA" is answered
// by the derived row.
class MoreFieldsElement : public FieldElement {
    DZT_ELEMENT_FIELDS
public:
    ~MoreFieldsElement() override;
    int extra = 0;
};

MoreFieldsElement::~MoreFieldsElement() = default;

constinit const ElementField MoreFieldsElement::kFields[] = {
    field<&MoreFieldsElement::extra>(u"Mehr", makeValueCode("AREA"), FieldKind::Int),
};
constinit const FieldTable MoreFieldsElement::kFieldTable { MoreFieldsElement::kFields, &FieldElement::kFieldTable };

// Unit values: a plain CEinheiten, a height that may hold a variable and a
// value of a unit setting in "Masse"; the temperature is kept when its field is empty.
class UnitFieldElement : public CProElement {
    DZT_ELEMENT_ROW(Raum)
    DZT_ELEMENT_FIELDS
public:
    UnitFieldElement()
        : CProElement(PT_RAUM)
    {
    }
    ~UnitFieldElement() override;

    CEinheiten area;
    CztHoehe height;
    CTemperatur temperature { 20.0 };
    dorUnitValue length { 0.0, usLaengeGebaeude() };
};

UnitFieldElement::~UnitFieldElement() = default;

constinit const ElementField UnitFieldElement::kFields[] = {
    field<&UnitFieldElement::area>(u"Masse", makeValueCode("AREA"), FieldKind::UnitValue),
    field<&UnitFieldElement::height>(u"Masse", makeValueCode("HOEH"), FieldKind::UnitValue),
    field<&UnitFieldElement::length>(u"Masse", makeValueCode("LANG"), FieldKind::UnitSettingValue),
    field<&UnitFieldElement::temperature>(
        u"Temp", makeValueCode("TEMP"), FieldKind::UnitValue, kFieldOmitEmpty | kFieldKeepWhenEmpty),
};
constinit const FieldTable UnitFieldElement::kFieldTable { UnitFieldElement::kFields };

class ElementFieldsTest : public testing::Test {
protected:
    void SetUp() override { dzt::test::useCodecStringTable(&table); }
    void TearDown() override { dzt::test::useCodecStringTable(nullptr); }

    dzt::BasicCodecStringTable table;
};

TEST_F(ElementFieldsTest, AttributesFollowTheirFirstRowsAndMarkedEmptyOnesAreLeftOut)
{
    FieldElement element;
    element.count = 3;
    element.area = 12.5;
    element.label = u"a:b";
    element.catalogue = u"Ziegel";
    element.setLevel(2);
    element.floors = 4;
    element.height = 7;
    std::unique_ptr<CProNodeBase> node(element.getProNode());
    EXPECT_EQ(textOf(*node), "[RAUM]\r\nGD:3:12.5:a\u00AEb:\r\nKat:$0:\r\nLvl:2:4:\r\n[ENDE_RAUM]\r\n");
    EXPECT_EQ(table.getString(0), u"Ziegel");

    FieldElement empty;
    node.reset(empty.getProNode());
    EXPECT_EQ(textOf(*node), "[RAUM]\r\nGD:0:0::\r\n[ENDE_RAUM]\r\n");
}

TEST_F(ElementFieldsTest, WhatIsWrittenReadsBack)
{
    FieldElement element;
    element.count = -7;
    element.area = 0.125;
    element.label = u"Zeile\r\nzwei";
    element.catalogue = u"Beton";
    element.setLevel(3);
    element.floors = 2;
    std::unique_ptr<CProNodeBase> node(element.getProNode());

    FieldElement back;
    EXPECT_TRUE(back.setProNode(node.release(), true));
    EXPECT_EQ(back.count, -7);
    EXPECT_EQ(back.area, 0.125);
    EXPECT_EQ(back.label, u"Zeile\r\nzwei");
    EXPECT_EQ(back.catalogue, u"Beton");
    EXPECT_EQ(back.getLevel(), 3);
    EXPECT_EQ(back.levelSets, 1);
    EXPECT_EQ(back.floors, 2);
    EXPECT_TRUE(back.keptAttributes().empty());
}

struct ReadCase {
    const char16_t* value;
    int count;
    double area;
    const char16_t* label;
};

// The element starts with count 5, area 1.5 and label "alt".
const ReadCase kReadCases[] = {
    { u"1:2:neu:", 1, 2, u"neu" },
    { u"?:7:", 5, 7, u"alt" }, // "?" keeps; a missing field is empty, and the label keeps on empty
    { u":::", 0, 0, u"alt" }, // empty fields set 0, the label keeps
    { u"", 0, 0, u"alt" },
    { u"x:2,5:?:", 0, 2.5, u"alt" },
};

TEST_F(ElementFieldsTest, ReadingFollowsTheFlagsAndTheCodec)
{
    for (const auto& row : kReadCases) {
        SCOPED_TRACE(dzt::toUtf8(row.value));
        FieldElement element;
        element.count = 5;
        element.area = 1.5;
        element.label = u"alt";
        EXPECT_TRUE(element.setProNodeAttribut(u"gd", row.value, true)); // names without regard to case
        EXPECT_EQ(element.count, row.count);
        EXPECT_EQ(element.area, row.area);
        EXPECT_EQ(element.label, row.label);
    }
    FieldElement element;
    EXPECT_FALSE(element.setProNodeAttribut(u"HUEB", u"3:", true)); // answered only, never read
    EXPECT_FALSE(element.setProNodeAttribut(u"Fremd", u"3:", true));
}

// A setter that reads a value of its own leaves the attribute's later fields in place.
TEST_F(ElementFieldsTest, ASetterThatReadsAValueDoesNotBreakTheAttribute)
{
    FieldElement element;
    element.nestedRead = true;
    EXPECT_TRUE(element.setProNodeAttribut(u"Lvl", u"2:6:", true));
    EXPECT_EQ(element.getLevel(), 2);
    EXPECT_EQ(element.floors, 6);
}

TEST_F(ElementFieldsTest, OwnCodesAnswerBeforeTemplateAndExtensions)
{
    TestServices services;
    services.extensionsByType[PT_RAUM] = { 0x10 };
    FieldElement templ, element;
    templ.linkTemplateUser(&element);
    templ.area = 99;
    element.count = 3;
    element.area = 2.5;
    element.label = u"Bad";
    element.catalogue = u"Ziegel";
    element.height = 4;
    auto* extension = static_cast<TestExtension*>(element.extensions().at(0).get());
    extension->doubles[makeValueCode("XTRA")] = 8;
    extension->ints[makeValueCode("AREA")] = 77;

    EXPECT_EQ(element.getIntValue(makeValueCode("CNT_"), -1), 3);
    EXPECT_EQ(element.getDoubleValue(makeValueCode("CNT_"), -1), 3.0);
    EXPECT_EQ(element.getDoubleValue(makeValueCode("AREA"), -1), 2.5);
    EXPECT_EQ(element.getDoubleValue(makeValueCode("HUEB"), -1), 4.0);
    EXPECT_EQ(element.getDoubleValue(makeValueCode("XTRA"), -1), -1); // the template answers other codes
    EXPECT_EQ(element.getIntValue(makeValueCode("AREA"), -1), -1); // a double row gives no int
    EXPECT_EQ(CString(element.getStringValue(makeValueCode("LBL_"))), u"Bad");
    EXPECT_EQ(CString(element.getStringValue(makeValueCode("KAT_"))), u"Ziegel");
    EXPECT_EQ(element.getStringValue(makeValueCode("CNT_")), nullptr);
    CString copy;
    EXPECT_TRUE(element.copyStringValue(makeValueCode("LBL_"), copy));
    element.getStringValue(makeValueCode("KAT_"));
    EXPECT_EQ(copy, u"Bad");
    EXPECT_FALSE(element.copyStringValue(makeValueCode("NONE"), copy));

    DWORD_PTR property = 0;
    EXPECT_TRUE(element.getProperty(makeValueCode("CNT_"), property));
    EXPECT_EQ(property, 3u);
    EXPECT_TRUE(element.getProperty(makeValueCode("LBL_"), property));
    auto* text = reinterpret_cast<char16_t*>(property);
    EXPECT_EQ(std::u16string_view(text), u"Bad");
    std::free(text);
    EXPECT_FALSE(element.getProperty(makeValueCode("AREA"), property));

    EXPECT_TRUE(element.setDoubleValue(makeValueCode("AREA"), 6.0));
    EXPECT_EQ(element.area, 6.0);
    EXPECT_EQ(templ.area, 99.0);
    EXPECT_FALSE(element.setDoubleValue(makeValueCode("HUEB"), 1.0)); // read only, here and in the template
    EXPECT_FALSE(element.setDoubleValue(makeValueCode("CNT_"), 1.0)); // an int row takes no double
    EXPECT_EQ(element.height, 4.0);
    EXPECT_EQ(element.count, 3);

    // Without a template the extensions answer the codes the table does not know.
    element.setTemplateId(0);
    EXPECT_EQ(element.getDoubleValue(makeValueCode("XTRA"), -1), 8.0);
    EXPECT_EQ(element.getIntValue(makeValueCode("AREA"), -1), 77);
    element.count = -2;
    EXPECT_TRUE(element.getProperty(makeValueCode("CNT_"), property));
    EXPECT_EQ(static_cast<int>(property), -2);
}

TEST_F(ElementFieldsTest, ADerivedTableWritesTheBaseAttributesFirstAndAnswersItsCodesFirst)
{
    MoreFieldsElement element;
    element.count = 1;
    element.area = 2.5;
    element.extra = 9;
    std::unique_ptr<CProNodeBase> node(element.getProNode());
    EXPECT_EQ(textOf(*node), "[RAUM]\r\nGD:1:2.5::\r\nMehr:9:\r\n[ENDE_RAUM]\r\n");
    EXPECT_EQ(element.getIntValue(makeValueCode("AREA"), -1), 9);
    EXPECT_EQ(element.getIntValue(makeValueCode("CNT_"), -1), 1);

    MoreFieldsElement back;
    back.setProNode(node.release(), true);
    EXPECT_EQ(back.count, 1);
    EXPECT_EQ(back.area, 2.5);
    EXPECT_EQ(back.extra, 9);
}

struct TestClassCase {
    CRuntimeClass* runtimeClass;
    const char16_t* tag;
};

const TestClassCase kTestClasses[] = {
    { RUNTIME_CLASS(TBuilding), u"GEBAEUDE" },
    { RUNTIME_CLASS(TSection), u"BAUABSCHNITT" },
    { RUNTIME_CLASS(TFloor), u"GESCHOSS" },
    { RUNTIME_CLASS(TApartment), u"WOHNUNG" },
    { RUNTIME_CLASS(TRoom), u"RAUM" },
    { RUNTIME_CLASS(TRoomComponent), u"Raumbauteil" },
    { RUNTIME_CLASS(TComponentGroup), u"BauteilGruppe" },
    { RUNTIME_CLASS(TComponent), u"BauteilB" },
    { RUNTIME_CLASS(TWindow), u"BauteilFV" },
    { RUNTIME_CLASS(TRiser), u"STRANG" },
    { RUNTIME_CLASS(TDistributor), u"FBHVERTEILER" },
    { RUNTIME_CLASS(TTreeFilter), u"TEEFILTER" },
};

// Every test element writes its name, number and pattern under the tag of the class it
// stands for, reads them back and answers them by code.
TEST_F(ElementFieldsTest, TestElementsWriteReadAndAnswerTheirFields)
{
    for (const auto& row : kTestClasses) {
        SCOPED_TRACE(row.runtimeClass->m_lpszClassName);
        std::unique_ptr<CObject> made(row.runtimeClass->CreateObject());
        auto* element = static_cast<dzt::test::TestElement*>(made.get());
        element->named(u"Bad:1")->numbered(4);
        element->setNamePattern(u"R$NR2");
        std::unique_ptr<CProNodeBase> node(element->getProNode());
        EXPECT_EQ(textOf(*node),
            "[" + dzt::toUtf8(row.tag) + "]\r\nName:Bad\u00AE1:\r\nNr:4:\r\nPattern:R$NR2:\r\n[ENDE_"
                + dzt::toUtf8(row.tag) + "]\r\n");

        std::unique_ptr<CObject> other(row.runtimeClass->CreateObject());
        auto* back = static_cast<dzt::test::TestElement*>(other.get());
        back->setProNode(node.release(), true);
        EXPECT_EQ(back->getOwnName(), u"Bad:1");
        EXPECT_EQ(back->getNumber(), 4);
        EXPECT_EQ(back->getNamePattern(), u"R$NR2");
        EXPECT_EQ(CString(back->getStringValue(makeValueCode("BEZ_"))), u"Bad:1");
        EXPECT_EQ(back->getIntValue(makeValueCode("NR__"), -1), 4);
        EXPECT_EQ(CString(back->getStringValue(makeValueCode("MUST"))), u"R$NR2");
        DWORD_PTR number = 0;
        EXPECT_TRUE(back->getProperty(makeValueCode("NR__"), number));
        EXPECT_EQ(number, 4u);
    }
}

// A unit value is declared once and read, written and asked by code through its row.
TEST_F(ElementFieldsTest, UnitValuesAreFieldsOfTheirOwnKind)
{
    registerVariable(2.75, u"", u"H", 1);
    UnitFieldElement element;
    element.area = 12.5;
    element.height.holdText(u"H01");
    element.length = 3.25;
    std::unique_ptr<CProNodeBase> node(element.getProNode());
    EXPECT_EQ(textOf(*node), "[RAUM]\r\nMasse:12.5:H01:3.25:\r\nTemp:20:\r\n[ENDE_RAUM]\r\n");

    UnitFieldElement back;
    EXPECT_TRUE(back.setProNode(node.release(), true));
    EXPECT_EQ(static_cast<double>(back.area), 12.5);
    EXPECT_EQ(back.height.getText(), u"H01");
    EXPECT_EQ(static_cast<double>(back.height), 2.75);
    EXPECT_EQ(back.length.getValue(), 3.25);
    EXPECT_EQ(static_cast<double>(back.temperature), 20);

    // By code: the value as a double (a variable valued), set as a number, the codec's text.
    EXPECT_EQ(back.getDoubleValue(makeValueCode("HOEH"), -1), 2.75);
    EXPECT_EQ(back.getDoubleValue(makeValueCode("LANG"), -1), 3.25);
    CString text;
    EXPECT_TRUE(back.copyStringValue(makeValueCode("HOEH"), text));
    EXPECT_EQ(text, u"H01");
    EXPECT_TRUE(back.copyStringValue(makeValueCode("AREA"), text));
    EXPECT_EQ(text, u"12.5");
    EXPECT_TRUE(back.setDoubleValue(makeValueCode("HOEH"), 3.0));
    EXPECT_FALSE(back.height.isText());
    EXPECT_EQ(static_cast<double>(back.height), 3.0);
    EXPECT_TRUE(back.setDoubleValue(makeValueCode("LANG"), 1.5));
    EXPECT_EQ(back.length.getValue(), 1.5);

    // The empty value writes an empty field and reads back; an omitted empty temperature is left out.
    UnitFieldElement empty;
    empty.temperature.setEmpty();
    node.reset(empty.getProNode());
    EXPECT_EQ(textOf(*node), "[RAUM]\r\nMasse:::0:\r\n[ENDE_RAUM]\r\n");
    UnitFieldElement reread;
    reread.area = 1.0;
    EXPECT_TRUE(reread.setProNode(node.release(), true));
    EXPECT_FALSE(reread.area.isValid());
    EXPECT_EQ(reread.getDoubleValue(makeValueCode("AREA"), -1), 0);
    EXPECT_TRUE(reread.copyStringValue(makeValueCode("AREA"), text));
    EXPECT_EQ(text, u"");
    // An empty field keeps the temperature as its row asks.
    EXPECT_TRUE(reread.setProNodeAttribut(u"Temp", u":", true));
    EXPECT_EQ(static_cast<double>(reread.temperature), 20);
    EXPECT_TRUE(reread.setProNodeAttribut(u"Temp", u"-2,5:", true));
    EXPECT_EQ(static_cast<double>(reread.temperature), -2.5);
}

// The walkers take a null table as an empty one.
TEST_F(ElementFieldsTest, ANullTableHasNoFields)
{
    dzt::test::PlainElement plain(PT_RAUM);
    CProNodeBase node(u"X");
    writeFieldAttributes(nullptr, plain, node);
    EXPECT_EQ(node.getAttributeCount(), 0u);
    EXPECT_FALSE(readFieldAttribute(nullptr, plain, u"GD", u"1:"));
    double d = 0;
    int i = 0;
    CString s;
    DWORD_PTR p = 0;
    EXPECT_FALSE(getFieldDouble(nullptr, plain, makeValueCode("AREA"), d));
    EXPECT_FALSE(setFieldDouble(nullptr, plain, makeValueCode("AREA"), d));
    EXPECT_FALSE(getFieldInt(nullptr, plain, makeValueCode("AREA"), i));
    EXPECT_FALSE(getFieldText(nullptr, plain, makeValueCode("AREA"), s));
    EXPECT_FALSE(getFieldProperty(nullptr, plain, makeValueCode("AREA"), p));
}

} // namespace
