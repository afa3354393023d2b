// The value codec: field text of every kind, escapes, marks and the name cache.

#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CodecServices.h"

#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

// Runs fill between attValueBegin and takeValue and returns the finished value with its
// separators. Taking the value must also empty the shared composition, which is checked on every
// call. The parameter is a plain function pointer, so the lambdas passed in cannot capture.
std::u16string compose(void (*fill)())
{
    attValueBegin();
    fill();
    CProAttBase att(u"a");
    att.takeValue();
    EXPECT_TRUE(dzt::attValueComposed().empty());
    return att.getValue().str();
}

// A unit value as the codec sees it.
class FakeUnitValue final : public dzt::ICodecUnitValue {
public:
    // A number that is not finite counts as invalid even when empty is false. The writing test
    // relies on this: infinity without text comes out as an empty field.
    bool isValid() const override { return !empty && std::isfinite(si); }
    bool hasText() const override { return !text.IsEmpty(); }
    CString getText() const override { return text; }
    double getSI() const override { return si; }
    // si keeps its old number here, so a test for emptiness has to look at empty and not at si.
    void setEmpty() override { empty = true, text.Empty(); }
    // Setting a number drops the text, so a text left by an earlier read cannot hide the new
    // number.
    void setSI(double v) override { si = v, empty = false, text.Empty(); }
    // Only the text changes; si and empty stay as they were, so a value can hold a number and a
    // text at once.
    void setText(LPCTSTR t) override { text = t; }

    bool empty = false;
    double si = 0;
    CString text;
};

// A material library with entries named by group path and name.
class FakeLibrary final : public dzt::ICodecMaterialLibrary {
public:
    struct Entry {
        CString group, name, reference;
    };
    dzt::MaterialEntry add(const CString& group, const CString& name, const CString& reference)
    {
        // Every entry has its own allocation because its address is the handle given out. The
        // vector may move its pointers when it grows, but the entries stay where they are.
        entries.push_back(std::make_unique<Entry>(Entry { group, name, reference }));
        return entries.back().get();
    }
    // The handle carries no type, so it must be one that add or a find method of this class
    // returned.
    static const Entry& of(dzt::MaterialEntry e) { return *static_cast<const Entry*>(e); }
    CString entryName(dzt::MaterialEntry e) override { return of(e).name; }
    CString entryGroupPath(dzt::MaterialEntry e) override { return of(e).group; }
    // An entry without a reference text answers false, with text set to empty.
    bool entryReferenceText(dzt::MaterialEntry e, CString& text) override
    {
        text = of(e).reference;
        return !text.IsEmpty();
    }
    // Takes the bare name or group\name, so both "Beton" and "Mauerwerk\Beton" find the same
    // entry. With equal names the entry added first wins.
    dzt::MaterialEntry findByName(LPCTSTR name) override
    {
        for (auto& e : entries)
            if (e->name == name || e->group + u"\\" + e->name == name)
                return e.get();
        return nullptr;
    }
    // Compares the whole reference text exactly, so blanks around a path must be gone before the
    // call.
    dzt::MaterialEntry findByPath(LPCTSTR path) override
    {
        for (auto& e : entries)
            if (e->reference == path)
                return e.get();
        return nullptr;
    }
    void resetItems(dzt::MaterialListRecord& r) override
    {
        r.items.clear();
        ++resets;
    }
    void completeRead(dzt::MaterialListRecord&, int a, int b) override { completed = { a, b }; }

    std::vector<std::unique_ptr<Entry>> entries;
    int resets = 0;
    // The pair -1, -1 means completeRead has not been called.
    std::pair<int, int> completed { -1, -1 };
};

} // namespace

TEST(AttValueCodecTest, EncodesFieldsWithSeparatorAndEscapes)
{
    // A separator closes each field instead of standing between two, so the empty text shows as
    // the second of two adjacent colons and the value ends with one.
    EXPECT_EQ(compose([] {
        attValueAddInt(1);
        attValueAddText(u"");
        attValueAddDouble(2.5);
    }),
        u"1::2.5:");
    EXPECT_EQ(compose([] { attValueAddText(u"a:b\r\nc"); }), u"a\u00AEb&r&nc:");
    // Three calls leave two separators, so one of them writes no field at all. An encoder and its
    // reader must agree on this, or the later fields shift.
    EXPECT_EQ(compose([] {
        attValueAddTextIfSet(nullptr);
        attValueAddTextIfSet(u"");
        attValueAddText(nullptr);
    }),
        u"::");
    // Six significant digits are written, so 1234567 becomes 1.23457e+06 and loses its last digit.
    // The float 0.1f comes out as 0.1 without the digits that widening it to double would show.
    EXPECT_EQ(compose([] {
        attValueAddDouble(1234567.0);
        attValueAddDouble(1e-5);
        attValueAddFloat(0.1f);
        attValueAddDouble(-1e100);
    }),
        u"1.23457e+06:1e-05:0.1:-1e+100:");
    // Hex is written in capitals without prefix or leading zeros. The smallest int is spelled as a
    // subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(compose([] {
        attValueAddHex64(0x1F);
        attValueAddHex64(0x123456789ABCDEFull);
        attValueAddHex64(0);
        attValueAddInt(-2147483647 - 1);
    }),
        u"1F:123456789ABCDEF:0:-2147483648:");
}

TEST(AttValueCodecTest, ColonEscapeIsWrittenWhateverTheSeparator)
{
    // The separator is codec state that outlasts this test, so the old one is kept and set again
    // at the end.
    TCHAR old = attValueSetSeparator(u'|');
    EXPECT_EQ(old, u':');
    EXPECT_EQ(compose([] {
        attValueAddText(u"a:b");
        attValueAddInt(3);
    }),
        u"a\u00AEb|3|");
    // The escape sign turns back into a colon although fields now end at the bar: the escape
    // belongs to the colon, not to the current separator.
    attValueSetSource(u"x\u00AEy|z|");
    CString f;
    attValueReadField(f);
    EXPECT_EQ(f, u"x:y");
    attValueReadField(f);
    EXPECT_EQ(f, u"z");
    attValueSetSeparator(old);
}

// One source text and the results of four reads in a row. Rows with fewer fields expect empty
// texts for the reads past the end.
struct FieldCase {
    const char16_t* value;
    const char16_t* fields[4];
};

// Only &r and &n are undone; in the third row &&, &q and the closing & stay as written. "::last"
// shows that the final field needs no separator. In the last row the _TR( ) wrapper and the
// leading sign are stripped, alone or together, and an unclosed _TR( reads as empty.
const FieldCase kFieldCases[] = {
    { u"a\u00AEb:c:", { u"a:b", u"c", u"", u"" } },
    { u"\u00AE:", { u":", u"", u"", u"" } },
    { u"x&ny:&r&&q&:", { u"x\ny", u"\r&&q&", u"", u"" } },
    { u"::last", { u"", u"", u"last", u"" } },
    { u"_TR(Raum):\u2248Raum:_TR(:\u2248_TR(Raum):", { u"Raum", u"Raum", u"", u"Raum" } },
};

TEST(AttValueCodecTest, ReadFieldUndoesEscapesAndTranslates)
{
    for (const auto& row : kFieldCases) {
        SCOPED_TRACE(dzt::toUtf8(row.value));
        attValueSetSource(row.value);
        for (const char16_t* expected : row.fields) {
            CString f;
            attValueReadField(f);
            EXPECT_EQ(f, expected);
        }
    }
}

TEST(AttValueCodecTest, TypedReadersKeepTargetOnQuestionMark)
{
    // The starting values differ from what an empty field would give, so a target that was reset
    // instead of kept would show.
    CString text = u"keep";
    int i = 7;
    bool b = true;
    double d = 1.5;
    attValueSetSource(u"?:?:?:?:");
    attValueGetText(text);
    attValueGetInt(i, true);
    attValueGetBool(b, true);
    attValueGetDouble(d, true);
    EXPECT_EQ(text, u"keep");
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, 1.5);

    // Regression: a "?" ending the value read as the text "?", which the next save
    // writes as a keep mark; it keeps the target as well.
    int first = 0;
    attValueSetSource(u"1:?");
    // Reading the 1 moves the reader to the question mark, which has no separator after it and is
    // ended by the end of the value.
    attValueGetInt(first);
    attValueGetText(text, true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(text, u"keep");

    // Empty fields set only with the flag.
    attValueSetSource(u":::::");
    attValueGetText(text);
    EXPECT_EQ(text, u"keep");
    attValueGetText(text, true);
    EXPECT_EQ(text, u"");
    attValueGetInt(i);
    EXPECT_EQ(i, 7);
    attValueGetInt(i, true);
    EXPECT_EQ(i, 0);
    attValueGetDouble(d);
    EXPECT_EQ(d, 1.5);
    // The source has five separators and this is the sixth read, so it starts at the end of the
    // value. That counts as an empty field, and with the flag set d becomes 0.
    attValueGetDouble(d, true);
    EXPECT_EQ(d, 0.0);
}

struct NumberCase {
    const char16_t* field;
    double expected;
};

// Comma and point both work as the decimal sign, and reading stops at the first character that no
// longer fits: "1,2,3" gives 1.2. Text without a number gives 0, as does 1e-400, which is too
// small for a double. The long fraction is rounded to nine places.
const NumberCase kDoubleCases[] = {
    { u"1,25", 1.25 },
    { u"1.23457e+06", 1234570 },
    { u"1.5e+006", 1500000 },
    { u"  -2.5abc", -2.5 },
    { u"abc", 0 },
    { u"0.12345678901234", 0.123456789 },
    { u"+3", 3 },
    { u"1e-400", 0 },
    { u"1,2,3", 1.2 },
};

TEST(AttValueCodecTest, DoublesReadLocaleIndependentlyAndRounded)
{
    for (const auto& row : kDoubleCases) {
        SCOPED_TRACE(dzt::toUtf8(row.field));
        std::u16string value = std::u16string(row.field) + u":";
        // No row expects -99, so a reader that left the target alone would fail, also for "abc",
        // which has to store 0.
        double d = -99;
        attValueSetSource(value.c_str());
        attValueGetDouble(d);
        EXPECT_DOUBLE_EQ(d, row.expected);
    }
    double inf = 0;
    // The #INF forms are how older Microsoft runtimes print infinity. 1e999 is too large for a
    // double and reads as infinity too.
    attValueSetSource(u"-1.#INF:1.#INF:1e999:");
    attValueGetDouble(inf);
    EXPECT_EQ(inf, -std::numeric_limits<double>::infinity());
    attValueGetDouble(inf);
    EXPECT_EQ(inf, std::numeric_limits<double>::infinity());
    attValueGetDouble(inf);
    EXPECT_EQ(inf, std::numeric_limits<double>::infinity());
    float f = 0;
    attValueSetSource(u"0,5:");
    attValueGetFloat(f);
    EXPECT_EQ(f, 0.5f);
}

TEST(AttValueCodecTest, DoublesIgnoreDecimalCommaLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text setlocale returns may be overwritten by the next call, so the name is copied before
    // the locale changes.
    std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so the skip needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    // Under this locale the C library would print 2,5 and would stop reading 2.75 at the point,
    // giving 2. The codec has to give the same text and number as under any other locale.
    EXPECT_EQ(compose([] { attValueAddDouble(2.5); }), u"2.5:");
    double d = 0;
    attValueSetSource(u"2.75:");
    attValueGetDouble(d);
    EXPECT_EQ(d, 2.75);
    // The locale holds for the whole process, so later tests would run with the German one without
    // this.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(AttValueCodecTest, IntegersAndHexReadAsTheRuntimeReadsThem)
{
    int i = 0;
    // Leading blanks and trailing letters are skipped, a field without digits gives 0, and a
    // number that is too large stops at the largest int.
    attValueSetSource(u"  42xyz:-7:x:99999999999:");
    attValueGetInt(i);
    EXPECT_EQ(i, 42);
    attValueGetInt(i);
    EXPECT_EQ(i, -7);
    attValueGetInt(i);
    EXPECT_EQ(i, 0);
    attValueGetInt(i);
    EXPECT_EQ(i, 2147483647);
    std::uint64_t h = 5;
    // Digits are taken in either case. The third field is empty and still sets h to 0, unlike
    // attValueGetInt, which without its flag leaves the target alone.
    attValueSetSource(u"1F:ffFF00000000:::");
    attValueGetHex64(h);
    EXPECT_EQ(h, 31u);
    attValueGetHex64(h);
    EXPECT_EQ(h, 0xFFFF00000000ull);
    attValueGetHex64(h);
    EXPECT_EQ(h, 0u);
}

TEST(AttValueCodecTest, UnitValuesWriteAndReadNumbersTextsAndEmpty)
{
    FakeUnitValue v;
    attValueBegin();
    v.empty = true;
    attValueAddUnitValue(v);
    // Zero is written as 0 and so stays distinct from the empty value before it, which writes
    // nothing between the separators.
    v.setSI(0);
    attValueAddUnitValue(v);
    v.setSI(2.5e6);
    attValueAddUnitValue(v);
    // si still holds 2.5e6 here, so the H01 in the result shows that a text goes before the
    // number.
    v.setText(u"H01");
    attValueAddUnitValue(v);
    v.setSI(std::numeric_limits<double>::infinity());
    attValueAddUnitValue(v);
    EXPECT_EQ(dzt::attValueComposed(), u":0:2.5e+06:H01::");

    attValueSetSource(u"H01:-2,5:0.123456789:2.5e+06:?::");
    FakeUnitValue r;
    attValueGetUnitValue(r);
    EXPECT_EQ(r.text, u"H01");
    // This is the same object that has just taken H01, so the number read now has to clear that
    // text.
    attValueGetUnitValue(r);
    EXPECT_TRUE(r.text.IsEmpty());
    EXPECT_EQ(r.si, -2.5);
    attValueGetUnitValue(r);
    // Unit values are rounded to eight places, one fewer than attValueGetDouble keeps.
    EXPECT_DOUBLE_EQ(r.si, 0.12345679);
    // Exponent form, as the codec writes large numbers, reads as a number.
    attValueGetUnitValue(r);
    EXPECT_TRUE(r.text.IsEmpty());
    EXPECT_EQ(r.si, 2.5e6);
    // The question mark keeps 2.5e6 even with the flag set; the next read, an empty field without
    // the flag, keeps it as well. Only an empty field with the flag, read from the new source
    // below, empties the value.
    attValueGetUnitValue(r, true);
    EXPECT_EQ(r.si, 2.5e6);
    EXPECT_FALSE(r.empty);
    attValueGetUnitValue(r);
    EXPECT_FALSE(r.empty);
    attValueSetSource(u":");
    attValueGetUnitValue(r, true);
    EXPECT_TRUE(r.empty);
}

TEST(AttValueCodecTest, NumberTextsGoThroughTheInstalledEvaluator)
{
    // Doubling the parsed number makes the evaluator visible: 1,5 can become 3 only if the text
    // went through it.
    struct Doubling final : dzt::ICodecNumberEvaluator {
        double evaluate(std::u16string_view text) override { return 2 * dzt::parseNumberText(text); }
    } doubling;
    dzt::test::useCodecNumberEvaluator(&doubling);
    FakeUnitValue r;
    attValueSetSource(u"1,5:");
    attValueGetUnitValue(r);
    EXPECT_EQ(r.si, 3.0);
    // The evaluator is a local installed by pointer, so it has to be replaced before it goes out
    // of scope.
    dzt::test::useCodecNumberEvaluator(nullptr);
}

TEST(AttValueCodecTest, StringReferencesUseTheTable)
{
    dzt::BasicCodecStringTable table;
    dzt::test::useCodecStringTable(&table);
    attValueBegin();
    // An empty text is written as $-1 and takes no place in the table, so Raum gets 0 and Wand 1.
    // The second Raum reuses 0.
    attValueAddStringRef(u"");
    attValueAddStringRef(u"Raum");
    attValueAddStringRef(u"Wand");
    attValueAddStringRef(u"Raum");
    EXPECT_EQ(dzt::attValueComposed(), u"$-1:$0:$1:$0:");
    // These two get 2 and 3, so &D3 below means Drei.
    table.addString(u"a");
    table.addString(u"Drei");
    CString s = u"old";
    // &D and $ both introduce an index. The index 99 is outside the table and gives an empty text,
    // a field without either mark is taken as it stands, and the question mark keeps the text read
    // before it.
    attValueSetSource(u"&D3:$99:$1:plain:?:");
    EXPECT_EQ(attValueGetStringRef(s), u"Drei");
    EXPECT_EQ(attValueGetStringRef(s), u"");
    EXPECT_EQ(attValueGetStringRef(s), u"Wand");
    EXPECT_EQ(attValueGetStringRef(s), u"plain");
    EXPECT_EQ(attValueGetStringRef(s), u"plain");
    dzt::test::useCodecStringTable(nullptr);
}

TEST(AttValueCodecTest, UnresolvedMaterialNamesSurviveReadAndWrite)
{
    FakeLibrary lib;
    dzt::MaterialEntry beton = lib.add(u"Mauerwerk", u"Beton", u"LIB/1");
    dzt::test::useCodecMaterialLibrary(&lib);

    dzt::CMaterialRef known, unknown;
    // The library has Beton but no Lehm, so the second holder gets no entry and its name is kept
    // in the cache instead.
    attValueSetSource(u"Mauerwerk\\Beton:Lehm:");
    attValueGetMaterialName(known);
    attValueGetMaterialName(unknown);
    EXPECT_EQ(known.entry, beton);
    EXPECT_EQ(unknown.entry, nullptr);

    // The first name wins for a live holder.
    attValueSetSource(u"Stroh:");
    attValueGetMaterialName(unknown);
    attValueBegin();
    attValueAddMaterialName(known);
    attValueAddMaterialName(unknown);
    attValueAddLibraryPath(known);
    attValueAddLibraryPath(unknown);
    // The resolved holder is written from the library, once as group and name and once as its
    // reference text. The unresolved one gives its cached name for both, and Stroh has not
    // replaced Lehm.
    EXPECT_EQ(dzt::attValueComposed(), u"Mauerwerk\\Beton:Lehm:LIB/1:Lehm:");

    // A copy carries the name; the copy's own entry goes with it.
    {
        dzt::CMaterialRef copy(unknown);
        attValueBegin();
        attValueAddMaterialName(copy);
        EXPECT_EQ(dzt::attValueComposed(), u"Lehm:");
    }
    // One name is left, that of unknown. The resolved holder never needed one, and the copy's went
    // when its block ended.
    EXPECT_EQ(dzt::cachedMaterialNameCount(), 1u);
    clearNameCache();
    EXPECT_EQ(dzt::cachedMaterialNameCount(), 0u);
    dzt::test::useCodecMaterialLibrary(nullptr);
}

// Regression: a holder made where a dead one lived must not inherit its name.
TEST(AttValueCodecTest, NameCacheForgetsDestroyedHolders)
{
    // Raw storage lets both holders be built at the same address, which is what a cache keyed by
    // holder could mix up.
    alignas(dzt::CMaterialRef) unsigned char storage[sizeof(dzt::CMaterialRef)];
    auto* first = new (storage) dzt::CMaterialRef;
    attValueSetSource(u"Unbekannt:");
    attValueGetMaterialName(*first);
    first->~CMaterialRef();
    EXPECT_EQ(dzt::cachedMaterialNameCount(), 0u);
    auto* second = new (storage) dzt::CMaterialRef;
    attValueBegin();
    attValueAddMaterialName(*second);
    EXPECT_EQ(dzt::attValueComposed(), u":");
    // The array does not destroy the object placed in it, so the destructor is called by hand,
    // which also lets the holder leave the cache.
    second->~CMaterialRef();
}

TEST(AttValueCodecTest, LibraryPathsResolveStringTableReferences)
{
    FakeLibrary lib;
    dzt::MaterialEntry e = lib.add(u"G", u"N", u"Pfad\\Eintrag");
    dzt::test::useCodecMaterialLibrary(&lib);
    dzt::BasicCodecStringTable table;
    // The blanks and the tab have to be trimmed after the table lookup, because the library
    // compares paths exactly.
    table.addString(u" \tPfad\\Eintrag  ");
    dzt::test::useCodecStringTable(&table);
    dzt::CMaterialRef a, b, c;
    a.entry = e;
    attValueSetSource(u"$0:&D0::");
    attValueGetLibraryPath(b);
    attValueGetLibraryPath(c);
    EXPECT_EQ(b.entry, e);
    EXPECT_EQ(c.entry, e);
    // The third field is empty and clears the entry a already had, without any flag.
    attValueGetLibraryPath(a);
    EXPECT_EQ(a.entry, nullptr);
    dzt::test::useCodecMaterialLibrary(nullptr);
    dzt::test::useCodecStringTable(nullptr);
}

TEST(AttValueCodecTest, MaterialRecordsRoundTrip)
{
    FakeLibrary lib;
    dzt::MaterialEntry beton = lib.add(u"Mauerwerk", u"Beton", u"LIB/1");
    dzt::MaterialEntry lehm = lib.add(u"Erde", u"Lehm", u"LIB/2");
    dzt::test::useCodecMaterialLibrary(&lib);

    dzt::MaterialValueRecord mv;
    mv.number = 0.25;
    mv.material.entry = beton;
    mv.text = u"a:b";
    mv.flag = true;
    CProAttBase mvAtt(u"MV", mv);
    // The fields are number, flag, material name and text, which is not the order of the
    // assignments above. The material is written by its bare name here, without its group.
    EXPECT_EQ(mvAtt.getValue(), u"0.25:1:Beton:a\u00AEb:");
    dzt::MaterialValueRecord mvBack;
    attValueGetMaterialValue(mvBack, mvAtt.getValue());
    EXPECT_EQ(mvBack.number, 0.25);
    EXPECT_TRUE(mvBack.flag);
    EXPECT_EQ(mvBack.material.entry, beton);
    EXPECT_EQ(mvBack.text, u"a:b");

    dzt::MaterialRefRecord mr;
    mr.library.entry = beton;
    mr.material.entry = lehm;
    mr.value = 4;
    CProAttBase mrAtt(u"MR", mr);
    // The library is written by its reference text and the material by group and name, so the two
    // are read back through different lookups.
    EXPECT_EQ(mrAtt.getValue(), u"LIB/1:Erde\\Lehm:4:");
    dzt::MaterialRefRecord mrBack;
    attValueGetMaterialRef(mrBack, mrAtt.getValue());
    EXPECT_EQ(mrBack.library.entry, beton);
    EXPECT_EQ(mrBack.material.entry, lehm);
    EXPECT_EQ(mrBack.value, 4);

    dzt::MaterialListRecord ml;
    ml.first = 1;
    ml.second = 2;
    ml.library.entry = beton;
    ml.material.entry = lehm;
    ml.items.resize(2);
    ml.items[0].material.entry = beton;
    ml.items[0].value = 0.5f;
    ml.items[0].number = 3;
    ml.items[1].value = 1.5f;
    ml.items[1].number = 4;
    CProAttBase mlAtt(u"ML", ml);
    // After the two numbers come an empty field, the library, the material and the item count 2.
    // Then each item gives value, material and number; the second item has no material, hence the
    // two colons between 1.5 and 4.
    EXPECT_EQ(mlAtt.getValue(), u"1:2::LIB/1:Erde\\Lehm:2:0.5:Mauerwerk\\Beton:3:1.5::4:");
    dzt::MaterialListRecord mlBack;
    // Five old items stand in the target, so ending with two shows that the read cleared the list
    // first.
    mlBack.items.resize(5);
    attValueGetMaterialList(mlBack, mlAtt.getValue());
    EXPECT_EQ(lib.resets, 1);
    EXPECT_EQ(lib.completed, std::make_pair(1, 2));
    ASSERT_EQ(mlBack.items.size(), 2u);
    EXPECT_EQ(mlBack.items[0].material.entry, beton);
    // second was never set on the written item and the item has no field for it, yet it holds the
    // entry after the read.
    EXPECT_EQ(mlBack.items[0].second.entry, beton);
    EXPECT_EQ(mlBack.items[1].value, 1.5f);
    EXPECT_EQ(mlBack.items[1].number, 4);
    EXPECT_FALSE(mlBack.isEmpty);

    // A damaged count stops at the end of the value.
    dzt::MaterialListRecord damaged;
    // The count promises two billion items but the text holds one, so the loop has to end with the
    // text and not with the count.
    attValueGetMaterialList(damaged, u"0:0::::2000000000:1:x:2:");
    EXPECT_EQ(damaged.items.size(), 1u);
    attValueGetMaterialList(damaged, u"0:0::::0:");
    EXPECT_TRUE(damaged.isEmpty);
    dzt::test::useCodecMaterialLibrary(nullptr);
}

// Regression: values longer than the usual buffer are composed whole.
TEST(AttValueCodecTest, LongValuesGrowTheBuffer)
{
    std::u16string big(30000, u'x');
    attValueBegin();
    attValueAddText(big.c_str());
    attValueAddText(u"a:b");
    CProAttBase att(u"L");
    att.takeValue();
    // The first text has 30000 units and its separator; the second adds four, a, the escape sign,
    // b and the separator.
    EXPECT_EQ(att.getValue().size(), 30000u + 1 + 4);
    attValueSetSource(att.getValue());
    CString f;
    attValueReadField(f);
    EXPECT_EQ(f.GetLength(), 30000);
    attValueReadField(f);
    EXPECT_EQ(f, u"a:b");
}

// A read opened in the middle of another (an extension, a formula) leaves the
// other where it was: each reader keeps its own position.
TEST(AttValueCodecTest, NestedReadsLeaveTheOuterReadInPlace)
{
    dzt::AttValueReader outer(u"1:zwei:3:");
    int one = 0, three = 0;
    CString two;
    outer.getInt(one, true);
    {
        // The free functions read through the default reader, another reader has its own place.
        attValueSetSource(u"99:x:");
        int inner = 0;
        attValueGetInt(inner, true);
        EXPECT_EQ(inner, 99);
        dzt::AttValueReader other(u"7:");
        other.getInt(inner, true);
        EXPECT_EQ(inner, 7);
        // The reader object in between has read its 7, and the default reader still stands at its
        // own second field.
        CString x;
        attValueGetText(x, true);
        EXPECT_EQ(x, u"x");
    }
    outer.getText(two, true);
    outer.getInt(three, true);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(two, u"zwei");
    EXPECT_EQ(three, 3);
    EXPECT_TRUE(outer.atEnd());

    // The default reader as the outer one: a reader object in the middle does not move it.
    attValueSetSource(u"4:5:");
    int four = 0, five = 0, eight = 0;
    attValueGetInt(four, true);
    dzt::AttValueReader middle(u"8:");
    middle.getInt(eight, true);
    attValueGetInt(five, true);
    EXPECT_EQ(four, 4);
    EXPECT_EQ(eight, 8);
    EXPECT_EQ(five, 5);
}

// Regression: a formula that reads a value while a unit value is being read no longer
// moves the outer read to the formula's value.
TEST(AttValueCodecTest, AFormulaReadingAValueDoesNotBreakTheOuterRead)
{
    // evaluate gives the default reader a new source while the outer read is waiting for its
    // result, as a formula that looks up another value would.
    struct ReadingEvaluator final : dzt::ICodecNumberEvaluator {
        double evaluate(std::u16string_view text) override
        {
            attValueSetSource(u"42:");
            attValueGetInt(seen, true);
            return dzt::parseNumberText(text);
        }
        int seen = 0;
    } evaluator;
    dzt::test::useCodecNumberEvaluator(&evaluator);
    dzt::AttValueReader outer(u"2,5:7:");
    FakeUnitValue height;
    int after = 0;
    outer.getUnitValue(height, true);
    outer.getInt(after, true);
    EXPECT_EQ(evaluator.seen, 42);
    EXPECT_EQ(height.si, 2.5);
    // The field after the unit value still comes from the outer text. The 42 read inside the
    // evaluator moved only the default reader.
    EXPECT_EQ(after, 7);
    dzt::test::useCodecNumberEvaluator(nullptr);
}

// A value composed in the middle of another, by a writer or by a record encoder,
// leaves the other one as it was.
TEST(AttValueCodecTest, NestedCompositionLeavesTheOuterValueWhole)
{
    dzt::AttValueWriter outer;
    outer.addInt(1);
    attValueBegin();
    attValueAddText(u"innen");
    dzt::MaterialRefRecord record;
    record.value = 9;
    // The record is encoded while the default composition already holds innen. Its two unset
    // materials give the empty fields before the 9.
    CProAttBase encoded(u"M", record);
    EXPECT_EQ(encoded.getValue().str(), u"::9:");
    attValueAddInt(2);
    outer.addText(u"a:b");
    CProAttBase att(u"A");
    outer.takeInto(att);
    EXPECT_EQ(att.getValue().str(), u"1:a\u00AEb:");
    EXPECT_TRUE(outer.composed().empty());
    // Neither the record's fields nor those of the outer writer have got into the default
    // composition, which holds just its own two.
    EXPECT_EQ(dzt::attValueComposed(), u"innen:2:");
}

// Readers and writers take the separator the codec has when they are made, or their own.
TEST(AttValueCodecTest, ReadersAndWritersKeepTheirSeparator)
{
    dzt::AttValueWriter colon;
    TCHAR old = attValueSetSeparator(u'|');
    // Made after the switch, so it takes the bar, while the writer made before keeps the colon
    // although it writes later.
    dzt::AttValueWriter bar;
    dzt::AttValueWriter own(u';');
    for (auto* w : { &colon, &bar, &own }) {
        w->addInt(1);
        w->addText(u"x");
    }
    EXPECT_EQ(colon.composed(), u"1:x:");
    EXPECT_EQ(bar.composed(), u"1|x|");
    EXPECT_EQ(own.composed(), u"1;x;");
    dzt::AttValueReader reader(u"a|b|");
    CString f;
    reader.readField(f);
    EXPECT_EQ(f, u"a");
    // The codec goes back to the colon between two reads of the same reader. The reader still has
    // to split at the bar, or the second field would come out as "b|".
    attValueSetSeparator(old);
    reader.readField(f);
    EXPECT_EQ(f, u"b");
}
