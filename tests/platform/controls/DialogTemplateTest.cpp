// Dialog templates read from the system's layout, written back, refused when
// cut short, and built by the resource compiler from a fixture script.

#include "platform/controls/DialogTemplate.h"

#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/Resources.h"
#include "platform/win/WinUser.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using dzt::controls::DialogItemTemplate;
using dzt::controls::DialogTemplate;
using dzt::controls::TemplateName;

// Little-endian bytes, written out by hand so the layout is checked, not the writer.
struct Bytes {
    std::string s;
    // Low byte first, and only the low 16 bits count, so 0xFFF0 becomes F0 FF. Returning the
    // object lets a template be written as one chain.
    Bytes& u16(unsigned v)
    {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
        return *this;
    }
    Bytes& u32(DWORD v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // UTF-16 units closed by a zero word, so an empty text still takes two bytes.
    Bytes& text(const std::u16string& t)
    {
        for (char16_t c : t)
            u16(c);
        return u16(0);
    }
    // Pads with zeros to the next multiple of 4, counted from the start of the template: 70 bytes
    // become 72, while 100 stay 100. Items have to start on such a boundary.
    Bytes& align()
    {
        s.resize((s.size() + 3) & ~std::size_t(3), '\0');
        return *this;
    }
};

// A plain template: menu by ordinal, class by name, DS_SETFONT, an item whose
// class and title are ordinals and one with a class name and creation data.
std::string plainTemplate()
{
    Bytes b;
    b.u32(WS_POPUP | DS_SETFONT).u32(WS_EX_TOPMOST).u16(2).u16(1).u16(2).u16(300).u16(0xFFF0);
    // 0xFFFF announces an ordinal in the next word, so the menu is 55, while the class and the
    // title are texts.
    b.u16(0xFFFF).u16(55).text(u"Cls").text(u"Title").u16(8).text(u"MS Shell Dlg");
    b.align().u32(WS_CHILD | SS_ICON).u32(0).u16(5).u16(6).u16(7).u16(8).u16(1001);
    b.u16(0xFFFF).u16(0x0082).u16(0xFFFF).u16(7).u16(0);
    b.align().u32(WS_CHILD).u32(WS_EX_CLIENTEDGE).u16(1).u16(2).u16(3).u16(4).u16(0xFFFF);
    // In the plain form the size word counts itself: 5 is two bytes for the word and three for the
    // data.
    b.text(u"Custom").text(u"text").u16(5).s += "abc";
    return b.s;
}

// The same template as plainTemplate(), field by field, so the two have to change together. Fields
// that only the extended form has keep their defaults.
DialogTemplate plainExpected()
{
    DialogTemplate t;
    t.style = WS_POPUP | DS_SETFONT;
    t.exStyle = WS_EX_TOPMOST;
    t.x = 1;
    t.y = 2;
    t.cx = 300;
    t.cy = -16;
    t.menu = TemplateName::ofOrdinal(55);
    t.windowClass = TemplateName::ofText(u"Cls");
    t.title = u"Title";
    t.pointSize = 8;
    t.face = u"MS Shell Dlg";
    DialogItemTemplate icon;
    icon.style = WS_CHILD | SS_ICON;
    icon.x = 5;
    icon.y = 6;
    icon.cx = 7;
    icon.cy = 8;
    icon.id = 1001;
    icon.windowClass = TemplateName::ofOrdinal(0x0082);
    icon.title = TemplateName::ofOrdinal(7);
    DialogItemTemplate custom;
    custom.style = WS_CHILD;
    custom.exStyle = WS_EX_CLIENTEDGE;
    custom.x = 1;
    custom.y = 2;
    custom.cx = 3;
    custom.cy = 4;
    custom.id = 0xFFFF;
    custom.windowClass = TemplateName::ofText(u"Custom");
    custom.title = TemplateName::ofText(u"text");
    custom.creationData = "abc";
    t.items = { icon, custom };
    return t;
}

// The extended form: help ids, 32-bit item ids, weight, italic and character
// set; no menu, no class.
std::string extendedTemplate()
{
    Bytes b;
    // The leading 1 and 0xFFFF mark the extended form, in the place where a plain template has its
    // style. The extended style comes before the style here, the reverse of the plain order.
    b.u16(1).u16(0xFFFF).u32(99).u32(0).u32(WS_POPUP | DS_SETFONT).u16(1).u16(0).u16(0).u16(50).u16(40);
    // 0xCC01 packs two bytes: the low one, written first, is italic 1 and the high one is
    // character set 0xCC.
    b.u16(0).u16(0).text(u"").u16(9).u16(700).u16(0xCC01).text(u"Tahoma");
    b.align().u32(12).u32(0).u32(WS_CHILD | BS_AUTOCHECKBOX).u16(1).u16(1).u16(20).u16(10).u32(70000);
    // Here the size counts the data alone, so 2 goes with two bytes, where the plain form would
    // have 4.
    b.u16(0xFFFF).u16(0x0080).text(u"Check").u16(2).s += "xy";
    return b.s;
}

DialogTemplate extendedExpected()
{
    DialogTemplate t;
    t.extended = true;
    t.helpId = 99;
    t.style = WS_POPUP | DS_SETFONT;
    t.cx = 50;
    t.cy = 40;
    t.pointSize = 9;
    t.weight = 700;
    t.italic = 1;
    t.charSet = 0xCC;
    t.face = u"Tahoma";
    DialogItemTemplate check;
    check.helpId = 12;
    check.style = WS_CHILD | BS_AUTOCHECKBOX;
    check.x = 1;
    check.y = 1;
    check.cx = 20;
    check.cy = 10;
    check.id = 70000;
    check.windowClass = TemplateName::ofOrdinal(0x0080);
    check.title = TemplateName::ofText(u"Check");
    check.creationData = "xy";
    t.items = { check };
    return t;
}

// Without DS_SETFONT no font fields follow the title.
std::string noFontTemplate()
{
    Bytes b;
    // The two zero words before the title mean no menu and no class. The item count is 0, so the
    // template ends with the title, at 26 bytes.
    b.u32(WS_POPUP).u32(0).u16(0).u16(0).u16(0).u16(10).u16(10).u16(0).u16(0).text(u"T");
    return b.s;
}

struct FormCase {
    const char* what;
    std::string bytes;
    DialogTemplate expected;
};

TEST(DialogTemplateTest, EachFormReadsExactlyAndWritesBack)
{
    DialogTemplate noFont;
    noFont.style = WS_POPUP;
    noFont.cx = 10;
    noFont.cy = 10;
    noFont.title = u"T";
    const FormCase cases[] = {
        { "plain with font, ordinals and names", plainTemplate(), plainExpected() },
        { "extended", extendedTemplate(), extendedExpected() },
        { "plain without font", noFontTemplate(), noFont },
    };
    // Reading is compared with the hand-made structure and writing starts from that same
    // structure, so a mistake shared by reader and writer cannot cancel itself out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = dzt::controls::tryReadDialogTemplate(c.bytes, "test");
        ASSERT_FALSE(read.isError()) << dzt::toUtf8(read.error().toString().GetString());
        EXPECT_TRUE(read.value() == c.expected);
        EXPECT_EQ(dzt::controls::writeDialogTemplate(c.expected), c.bytes);
    }
    EXPECT_EQ(dzt::controls::systemClassName(0x0081), u"Edit");
    EXPECT_EQ(dzt::controls::systemClassName(0x0085), u"ComboBox");
    // The predefined class ordinals end at 0x0085; the next one has no name and gives an empty
    // string.
    EXPECT_EQ(dzt::controls::systemClassName(0x0086), u"");
}

// Every template cut short is refused with the offset where it ran out.
TEST(DialogTemplateTest, TruncatedTemplatesAreRefusedWithTheirOffset)
{
    for (const std::string& full : { plainTemplate(), extendedTemplate(), noFontTemplate() }) {
        // Starts with an empty input and stops one byte short of the whole, so there are cuts
        // inside words, texts, padding and creation data. The reported offset may not lie past the
        // n bytes given.
        for (std::size_t n = 0; n < full.size(); ++n) {
            auto read = dzt::controls::tryReadDialogTemplate(std::string_view(full).substr(0, n), "cut");
            ASSERT_TRUE(read.isError()) << n;
            EXPECT_GE(read.error().offset(), 0);
            EXPECT_LE(read.error().offset(), static_cast<std::int64_t>(n));
            EXPECT_EQ(read.error().file(), "cut");
        }
    }
    // An item count beyond the items there are.
    std::string more = noFontTemplate();
    // Byte 8 is the low byte of the item count, behind the two 4-byte styles. The count now
    // promises three items and the data holds none.
    more[8] = 3;
    EXPECT_TRUE(dzt::controls::tryReadDialogTemplate(more, "count").isError());
    // A plain item's creation-data size of 1 cannot hold its own size word.
    std::string odd = plainTemplate();
    // The last five bytes are the size word, 5 and 0, and then "abc". This sets the size to 1, and
    // the resize drops the data so that the size word ends the input.
    odd[odd.size() - 5] = 1;
    odd.resize(odd.size() - 3);
    auto read = dzt::controls::tryReadDialogTemplate(odd, "odd");
    ASSERT_TRUE(read.isError());
    EXPECT_EQ(read.error().file(), "odd");
}

// dztrescomp writes DIALOG as DLGTEMPLATE and DIALOGEX as DLGTEMPLATEEX.
TEST(DialogTemplateTest, ResourceCompilerBuildsTemplatesFromAScript)
{
    dzt::test::TempDir dir;
    int status = 0;
    // The redirection merges the tool's error output into the returned text, which the check below
    // prints on failure.
    const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '"
            + (dzt::test::dataDir() / "dialogs" / "dialogs.rc").string() + "' '" + (dir / "out.res").string()
            + "' 2>&1",
        status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Loaded as data, for looking up resources only. The module has to stay loaded until the last
    // template has been read from it.
    HMODULE m = LoadLibraryEx(dzt::fromUtf8((dir / "out.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    auto read = [&](LPCTSTR name) {
        return dzt::controls::tryReadDialogTemplate(dzt::module::resourceBytes(m, name, RT_DIALOG), "res");
    };
    auto plain = read(MAKEINTRESOURCE(100));
    ASSERT_FALSE(plain.isError()) << dzt::toUtf8(plain.error().toString().GetString());
    const DialogTemplate& p = plain.value();
    EXPECT_FALSE(p.extended);
    EXPECT_EQ(p.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(p.title, u"Plain");
    EXPECT_EQ(p.pointSize, 8);
    EXPECT_EQ(p.face, u"MS Shell Dlg");
    EXPECT_EQ((std::vector<short> { p.x, p.y, p.cx, p.cy }), (std::vector<short> { 10, 20, 200, 100 }));
    ASSERT_EQ(p.items.size(), 5u);
    EXPECT_EQ(p.items[0].id, 0xFFFFu);
    EXPECT_EQ(p.items[0].windowClass, TemplateName::ofOrdinal(0x82));
    EXPECT_EQ(p.items[0].title, TemplateName::ofText(u"&Name:"));
    EXPECT_EQ(p.items[1].exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(p.items[1].windowClass, TemplateName::ofOrdinal(0x81));
    EXPECT_EQ(p.items[2].title, TemplateName::ofOrdinal(7));
    EXPECT_EQ(p.items[3].style, BS_DEFPUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    EXPECT_EQ((std::vector<short> { p.items[4].x, p.items[4].y, p.items[4].cx, p.items[4].cy }),
        (std::vector<short> { 145, 80, 50, 14 }));

    auto noFont = read(u"NOFONT");
    ASSERT_FALSE(noFont.isError());
    EXPECT_EQ(noFont.value().style & DS_SETFONT, 0u);
    EXPECT_EQ(noFont.value().windowClass, TemplateName::ofText(u"MyDialogClass"));
    EXPECT_EQ(noFont.value().menu, TemplateName::ofOrdinal(300));
    ASSERT_EQ(noFont.value().items.size(), 1u);
    EXPECT_EQ(noFont.value().items[0].windowClass, TemplateName::ofText(u"CustomClass"));

    auto ex = read(MAKEINTRESOURCE(200));
    ASSERT_FALSE(ex.isError());
    const DialogTemplate& e = ex.value();
    EXPECT_TRUE(e.extended);
    // Help ids, weight, italic and character set exist only in the extended form, and so does room
    // for an item id such as 70000, which is past 16 bits.
    EXPECT_EQ(e.helpId, 77u);
    EXPECT_EQ(e.exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(e.menu, TemplateName::ofText(u"MainMenu"));
    EXPECT_EQ(e.weight, 700);
    EXPECT_EQ(e.italic, 1);
    EXPECT_EQ(e.charSet, 204);
    EXPECT_EQ(e.face, u"Tahoma");
    ASSERT_EQ(e.items.size(), 2u);
    EXPECT_EQ(e.items[0].id, 70000u);
    EXPECT_EQ(e.items[0].helpId, 12u);
    EXPECT_EQ(e.items[0].exStyle, 4u);
    EXPECT_EQ(e.items[1].id, 0x1234u);
    EXPECT_EQ(e.items[1].windowClass, TemplateName::ofOrdinal(0x83));
    FreeLibrary(m);
}

// Script errors name the line.
TEST(DialogTemplateTest, ResourceCompilerNamesTheLineOfADialogError)
{
    struct ErrorCase {
        const char* script;
        const char* message;
    };
    const ErrorCase cases[] = {
        { "DIALOG 1 0 0 10 10 {\n CONTROL \"a\" 1 Widget WS_CHILD 0 0 1 1\n}", "in.rc:2: expected a control class" },
        { "DIALOG 1 0 0 10 10 STYLE WS_NOPE {\n}", "in.rc:1: expected a number, found 'WS_NOPE'" },
        { "DIALOG 1 0 0 10 10 {\n CONTROL \"a\" 70000 Button WS_CHILD 0 0 1 1\n}", "in.rc:2: number 70000" },
        { "DIALOG 1 0 0 10 10 {\n", "dialog not closed" },
        { "DIALOG 1 0 0 40000 10 {\n}", "in.rc:1: number 40000 is out of range" },
        { "DIALOG 1 0 0 10 10 HELPID 3 {\n}", "in.rc:1: expected a dialog option" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh directory for each case, so an out.res found below can only come from this run.
        dzt::test::TempDir dir;
        dzt::test::writeFileBytes(dir / "in.rc", c.script);
        int status = 0;
        const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '"
                + (dir / "in.rc").string() + "' '" + (dir / "out.res").string() + "' 2>&1",
            status);
        // Exactly 1 is wanted, so ending by a signal or with another code fails too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.res"));
    }
}

} // namespace
