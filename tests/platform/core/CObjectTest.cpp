/*
 * Checks the run-time class records behind CObject: what a record holds, how it is found by name,
 * how it makes objects, and how kind checks and downcasts follow its base links. A small family of
 * test classes covers a record alone, a factory, a schema number, a throwing constructor and no
 * record at all. The DECLARE_ and IMPLEMENT_ macros set up the static records, while
 * dzt::RuntimeClassRecord adds one for the length of a scope. Both kinds share one list, so a
 * record added inside a test has to leave it again before other tests look up names.
 */
#include "platform/core/CObject.h"

#include "platform/core/CException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Has a record but no factory, and serves as the middle link of the chain from circle or square up
// to CObject.
class CTestShape : public CObject {
    DECLARE_DYNAMIC(CTestShape)
public:
    ~CTestShape() override;
};

class CTestCircle : public CTestShape {
    DECLARE_DYNCREATE(CTestCircle)
public:
    // Read back as 7 after CreateObject, which shows that the factory ran the constructor and did
    // not just hand out raw storage.
    int radius = 7;

protected:
    // Creatable classes may hide their constructor; the factory still reaches it.
    CTestCircle() = default;
};

class CTestSquare : public CTestShape {
    // The serial form brings a factory as well as a schema number, so this class can be both
    // created and serialized.
    DECLARE_SERIAL(CTestSquare)
public:
    CTestSquare() = default;
};

// A class with a record of its own but no factory.
class CTestAbstract : public CObject {
    DECLARE_DYNAMIC(CTestAbstract)
};

class CTestThrowing : public CObject {
    DECLARE_DYNCREATE(CTestThrowing)
public:
    // Throws a standard exception rather than a CException, so the factory has to cope with types
    // from outside the class library's own hierarchy.
    CTestThrowing() { throw std::runtime_error("no resources"); }
};

// Declares no record: it answers its base's.
class CTestUnrecorded : public CTestCircle { };

CTestShape::~CTestShape() = default;

} // namespace

// Each line pairs with the DECLARE_ macro of the same kind in its class. The second argument must
// be the direct base, because it becomes the link that IsDerivedFrom follows; the 3 is the schema
// number read back below.
IMPLEMENT_DYNAMIC(CTestShape, CObject)
IMPLEMENT_DYNCREATE(CTestCircle, CTestShape)
IMPLEMENT_SERIAL(CTestSquare, CTestShape, 3)
IMPLEMENT_DYNAMIC(CTestAbstract, CObject)
IMPLEMENT_DYNCREATE(CTestThrowing, CObject)

// Kind-of walks the whole base chain and nothing else.
struct KindRow {
    const char* name;
    CRuntimeClass* object;
    // May be null: the last row expects a plain "no" for it.
    CRuntimeClass* asked;
    bool expected;
};
static const KindRow kindRows[] = {
    { "circle is circle", RUNTIME_CLASS(CTestCircle), RUNTIME_CLASS(CTestCircle), true },
    { "circle is shape", RUNTIME_CLASS(CTestCircle), RUNTIME_CLASS(CTestShape), true },
    { "circle is object", RUNTIME_CLASS(CTestCircle), RUNTIME_CLASS(CObject), true },
    { "circle is no square", RUNTIME_CLASS(CTestCircle), RUNTIME_CLASS(CTestSquare), false },
    { "shape is no circle", RUNTIME_CLASS(CTestShape), RUNTIME_CLASS(CTestCircle), false },
    { "object is no shape", RUNTIME_CLASS(CObject), RUNTIME_CLASS(CTestShape), false },
    { "nothing asked", RUNTIME_CLASS(CTestCircle), nullptr, false },
};

TEST(CRuntimeClassTest, IsDerivedFromWalksBaseChain)
{
    for (const auto& row : kindRows) {
        SCOPED_TRACE(row.name);
        // BOOL is an integer type, so the comparison with FALSE turns any non-zero answer into
        // true before it meets the bool.
        EXPECT_EQ(row.object->IsDerivedFrom(row.asked) != FALSE, row.expected);
    }
}

TEST(CRuntimeClassTest, RecordsCarryNameSizeSchemaAndBase)
{
    CRuntimeClass* c = RUNTIME_CLASS(CTestSquare);
    EXPECT_STREQ(c->m_lpszClassName, "CTestSquare");
    EXPECT_EQ(c->m_nObjectSize, static_cast<int>(sizeof(CTestSquare)));
    EXPECT_EQ(c->m_wSchema, 3u);
    EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(CTestShape));
    // 0xFFFF marks a class that was not declared serializable, so it cannot serve as a real schema
    // number.
    EXPECT_EQ(RUNTIME_CLASS(CTestShape)->m_wSchema, 0xFFFFu);
    // CObject is the root; its null base is what ends the walk up the chain.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_STREQ(RUNTIME_CLASS(CObject)->m_lpszClassName, "CObject");
}

TEST(CRuntimeClassTest, CreateObjectMakesObjectOfTheClass)
{
    // The caller owns what CreateObject returns. Deleting through CObject works because its
    // destructor is virtual.
    std::unique_ptr<CObject> o(RUNTIME_CLASS(CTestCircle)->CreateObject());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetRuntimeClass(), RUNTIME_CLASS(CTestCircle));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CTestShape)));
    EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CTestSquare)));
    EXPECT_EQ(static_cast<CTestCircle*>(o.get())->radius, 7);
    EXPECT_FALSE(o->IsSerializable());

    std::unique_ptr<CObject> sq(RUNTIME_CLASS(CTestSquare)->CreateObject());
    ASSERT_NE(sq, nullptr);
    EXPECT_TRUE(sq->IsSerializable());
}

TEST(CRuntimeClassTest, CreateObjectAnswersNullWhenClassCannotCreate)
{
    EXPECT_EQ(RUNTIME_CLASS(CTestAbstract)->CreateObject(), nullptr);
    // The class itself can be instantiated; it is just its record that has no factory.
    CTestAbstract direct;
    EXPECT_EQ(direct.GetRuntimeClass(), RUNTIME_CLASS(CTestAbstract));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
    // A throwing constructor is "cannot create", not an escaping exception.
    EXPECT_EQ(RUNTIME_CLASS(CTestThrowing)->CreateObject(), nullptr);
}

TEST(CRuntimeClassTest, FromNameFindsRegisteredClasses)
{
    EXPECT_EQ(CRuntimeClass::FromName("CTestCircle"), RUNTIME_CLASS(CTestCircle));
    EXPECT_EQ(CRuntimeClass::FromName(u"CTestCircle"), RUNTIME_CLASS(CTestCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    // Lookup is case-sensitive, and an empty or null name finds nothing.
    EXPECT_EQ(CRuntimeClass::FromName("ctestcircle"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
    // The casts pick the narrow and the wide overload; a bare nullptr would fit both.
    EXPECT_EQ(CRuntimeClass::FromName(static_cast<LPCSTR>(nullptr)), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(static_cast<LPCTSTR>(nullptr)), nullptr);

    // The static CreateObject joins lookup and creation, so an unknown name ends in null just as a
    // missing factory does.
    std::unique_ptr<CObject> o(CRuntimeClass::CreateObject(u"CTestSquare"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetRuntimeClass(), RUNTIME_CLASS(CTestSquare));
    EXPECT_EQ(CRuntimeClass::CreateObject("CTestNoSuchClass"), nullptr);
}

TEST(CRuntimeClassTest, ClassListHoldsEveryStaticRecord)
{
    auto all = dzt::registeredRuntimeClasses();
    for (CRuntimeClass* c : { RUNTIME_CLASS(CObject), RUNTIME_CLASS(CTestShape), RUNTIME_CLASS(CTestCircle),
             RUNTIME_CLASS(CTestSquare), RUNTIME_CLASS(CTestAbstract) }) {
        SCOPED_TRACE(c->m_lpszClassName);
        // Exactly one entry each: zero would mean that registration was missed, two that it ran
        // twice.
        EXPECT_EQ(std::count(all.begin(), all.end(), c), 1);
    }
}

TEST(CRuntimeClassTest, RunTimeRecordWithoutFactory)
{
    // Declared outside the block so that the address can still be searched for once the record is
    // gone. After the block it is compared but not dereferenced.
    CRuntimeClass* c = nullptr;
    {
        std::string name = "CTestNotBuiltView";
        dzt::RuntimeClassRecord record(name, RUNTIME_CLASS(CTestShape));
        name.assign("overwritten");
        c = record.get();
        // The record keeps its own copy of the name.
        EXPECT_STREQ(c->m_lpszClassName, "CTestNotBuiltView");
        EXPECT_EQ(c->CreateObject(), nullptr);
        EXPECT_TRUE(c->IsDerivedFrom(RUNTIME_CLASS(CTestShape)));
        EXPECT_TRUE(c->IsDerivedFrom(RUNTIME_CLASS(CObject)));
        // Base links lead upwards only, so the base knows nothing of the record derived from it.
        EXPECT_FALSE(RUNTIME_CLASS(CTestShape)->IsDerivedFrom(c));
        EXPECT_EQ(CRuntimeClass::FromName(u"CTestNotBuiltView"), c);
        EXPECT_EQ(CRuntimeClass::CreateObject("CTestNotBuiltView"), nullptr);
    }
    // Gone from the list with its owner.
    EXPECT_EQ(CRuntimeClass::FromName("CTestNotBuiltView"), nullptr);
    auto all = dzt::registeredRuntimeClasses();
    EXPECT_EQ(std::count(all.begin(), all.end(), c), 0);
}

TEST(CRuntimeClassTest, FromNamePrefersEarlierRecordOfSameName)
{
    // Shares its name with a static record and has neither base nor factory. Lookup must still
    // answer the older record, or creating a circle by name would fail while this one is alive.
    dzt::RuntimeClassRecord late("CTestCircle");
    EXPECT_EQ(CRuntimeClass::FromName("CTestCircle"), RUNTIME_CLASS(CTestCircle));
    // The list keeps registration order: the late record comes last.
    auto all = dzt::registeredRuntimeClasses();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), late.get());
}

TEST(CRuntimeClassTest, RunTimeRecordWithFactory)
{
    // The record's name and the class its factory makes are independent: asked for
    // CTestLateSquare, the factory returns a CTestSquare, and that object answers the record of
    // its own class.
    dzt::RuntimeClassRecord record(
        "CTestLateSquare", RUNTIME_CLASS(CTestShape), [] { return static_cast<CObject*>(new CTestSquare); });
    std::unique_ptr<CObject> o(CRuntimeClass::CreateObject("CTestLateSquare"));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CTestSquare)));
}

// Read while this file's statics start: the records of another library are complete already,
// whatever the order of start-up.
static const CRuntimeClass* const earlyBase = RUNTIME_CLASS(CFileException)->m_pBaseClass;
// Keeps the outcome of the comparison rather than the pointer, so the test judges what the name
// was during start-up and not what it has become by the time the test runs.
static const bool earlyNameSet = std::strcmp(RUNTIME_CLASS(CFileException)->m_lpszClassName, "CFileException") == 0;

TEST(CRuntimeClassTest, RecordsAreCompleteBeforeStartUpCode)
{
    EXPECT_EQ(earlyBase, RUNTIME_CLASS(CException));
    EXPECT_TRUE(earlyNameSet);
}

TEST(CObjectTest, ClassWithoutRecordAnswersBaseRecord)
{
    // Nothing overrides GetRuntimeClass here, so the virtual call lands in CTestCircle. Kind
    // checks therefore cannot tell this class from its base.
    CTestUnrecorded u;
    EXPECT_EQ(u.GetRuntimeClass(), RUNTIME_CLASS(CTestCircle));
    EXPECT_TRUE(u.IsKindOf(RUNTIME_CLASS(CTestShape)));
}

TEST(CObjectTest, DowncastsAnswerNullForWrongKind)
{
    std::unique_ptr<CObject> circle(RUNTIME_CLASS(CTestCircle)->CreateObject());
    std::unique_ptr<CObject> square(RUNTIME_CLASS(CTestSquare)->CreateObject());
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestCircle, circle.get()), circle.get());
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestShape, circle.get()), circle.get());
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestCircle, square.get()), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CTestSquare, square.get()), square.get());
    // The static form is checked here too: a wrong kind yields null instead of a pointer of the
    // wrong type.
    EXPECT_EQ(STATIC_DOWNCAST(CTestCircle, square.get()), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestCircle, static_cast<CObject*>(nullptr)), nullptr);
}
