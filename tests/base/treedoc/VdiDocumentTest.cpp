// VDI 3805 records arranged into the guideline's hierarchy, written back in
// tree order; the reader says where and why it stopped.

#include "base/treedoc/VdiDocument.h"
#include "base/treedoc/TreeDocumentFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/CodePage.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/ErrorOrMatchers.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using dzt::treedoc::VdiEvent;
using dzt::win::MessageBoxScript;

namespace {

fs::path fixture(const std::string& name)
{
    return dzt::test::dataDir().parent_path() / "treedoc" / "data" / name;
}

std::u16string wide(const std::string& s)
{
    return dzt::fromUtf8(s);
}

// The tree in pre-order, one "name" per line indented by depth; a record's value behind "=".
std::string shape(CNode& node, int depth = 0)
{
    // Two blanks per level. The expected texts in the tests below depend on this width, so a
    // record six levels down starts after 12 blanks.
    std::string out(static_cast<std::size_t>(depth) * 2, ' ');
    out += dzt::toUtf8(node.getName().view());
    // The fields of a record are held in one leaf named "<>". Group nodes have no such leaf and
    // therefore appear with their name alone.
    if (CLeaf* leaf = node.findLeaf(u"<>"))
        out += "=" + dzt::toUtf8(leaf->getValue().view());
    out += "\n";
    // The position is a local variable, so each level of the recursion keeps its own place and the
    // iterator inside the node stays untouched.
    for (POSITION p = node.getHeadNodePosition(); p;)
        out += shape(*node.getNextNode(p), depth + 1);
    return out;
}

// An error is recorded as a failure and answered with an empty document, whose root is null. A
// reading that stopped early is no error: it still returns the records before the stop, and stop()
// tells the reason.
dzt::treedoc::VdiDocument read(const std::string& text)
{
    auto doc = dzt::treedoc::tryReadVdiDocument(wide(text));
    EXPECT_FALSE(doc.isError());
    return doc.isError() ? dzt::treedoc::VdiDocument {} : std::move(doc.value());
}

} // namespace

TEST(VdiDocumentTest, RecordsGoIntoGroupsBelowTheirParents)
{
    auto doc = read("010;6;\r\n100;1;\r\n110;1;\r\n200;1;\r\n200.01;1;\r\n200.01;2;\r\n");
    ASSERT_TRUE(doc.root);
    EXPECT_EQ(doc.headerNumber, 6);
    // A null stop means that the reading reached the end of the text.
    EXPECT_EQ(doc.stop(), nullptr);
    // The fields are joined with ":" including the closing one, so "010;6;" shows as "6:". 110
    // hangs directly below 100 without a group, while both 200.01 records share one group below
    // the current 200.
    EXPECT_EQ(shape(*doc.root),
        "010=6:\n"
        "  GRUPPE 100\n"
        "    100=1:\n"
        "      110=1:\n"
        "        GRUPPE 200\n"
        "          200=1:\n"
        "            GRUPPE 200.01\n"
        "              200.01=1:\n"
        "              200.01=2:\n");
}

TEST(VdiDocumentTest, ANewCurrentRecordMakesItsOwnGroups)
{
    // The second 110 becomes the current parent, so the 830 behind it opens a new group there and
    // does not join the group below 110=a. The lines end in LF alone, which the reader accepts.
    auto doc = read("010;6;\n100;1;\n110;a;\n830;1;\n110;b;\n830;2;\n");
    ASSERT_TRUE(doc.root);
    EXPECT_EQ(shape(*doc.root),
        "010=6:\n"
        "  GRUPPE 100\n"
        "    100=1:\n"
        "      110=a:\n"
        "        GRUPPE 830\n"
        "          830=1:\n"
        "      110=b:\n"
        "        GRUPPE 830\n"
        "          830=2:\n");
}

TEST(VdiDocumentTest, ARecordBeforeItsParentEndsTheReadingWithoutAMessage)
{
    const std::u16string path = dzt::fromUtf8(fixture("vdi-record-before-its-parent.vdi").string());
    dzt::treedoc::ReadDetails details;
    auto root = dzt::treedoc::tryReadTreeDocument(path.c_str(), false, u':', 0, &details);
    // The call succeeds although the reading stopped early. The tree holds what came before, and
    // the details are the place to learn of the stop.
    ASSERT_FALSE(root.isError());
    ASSERT_EQ(details.vdiNotes.size(), 1u);
    EXPECT_EQ(details.vdiNotes[0].what, VdiEvent::NoParent);
    EXPECT_EQ(details.vdiNotes[0].line, 5);
    EXPECT_EQ(details.vdiNotes[0].recordType, u"250.01");
    EXPECT_EQ(dzt::toUtf8(dzt::treedoc::describeVdiNote(details.vdiNotes[0]).view()),
        "line 5, record \"250.01\": no parent record before it; the record is dropped and reading ends");
    // Neither the dropped record nor an empty group made for it may remain in the tree.
    EXPECT_EQ(shape(*root.value()).find("250"), std::string::npos);
    // readTreeDocument returns a raw pointer that the caller has to delete. For a missing parent
    // it still delivers the tree and shows no message box.
    std::unique_ptr<CNode> again(readTreeDocument(path.c_str()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(MessageBoxScript::instance().calls().empty());
}

TEST(VdiDocumentTest, AnUnknownRecordTypeIsShownAndEndsTheReading)
{
    const std::u16string path = dzt::fromUtf8(fixture("vdi-unknown-record-type.vdi").string());
    dzt::treedoc::ReadDetails details;
    auto root = dzt::treedoc::tryReadTreeDocument(path.c_str(), false, u':', 0, &details);
    ASSERT_FALSE(root.isError());
    // The try function shows nothing to the user and reports the unknown type through the notes
    // alone. loadTreeDocument and readVdiDocument below show a box for the same event.
    EXPECT_TRUE(MessageBoxScript::instance().calls().empty());
    ASSERT_EQ(details.vdiNotes.size(), 1u);
    EXPECT_EQ(details.vdiNotes[0].what, VdiEvent::UnknownType);
    EXPECT_EQ(details.vdiNotes[0].line, 3);

    CNode* loaded = nullptr;
    ASSERT_TRUE(loadTreeDocument(path.c_str(), loaded, true));
    // The tree handed out through the reference parameter belongs to the caller.
    std::unique_ptr<CNode> owned(loaded);
    EXPECT_EQ(shape(*loaded), "010=6:x:\n  GRUPPE 100\n    100=1:A:\n");
    // Bound by reference to the growing list of calls, so the box shown by readVdiDocument further
    // down is counted as well.
    const auto& boxes = MessageBoxScript::instance().calls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Unknown VDI-Node: 999");
    EXPECT_EQ(boxes[0].type, MB_OK);

    const std::u16string text = u"010;6;\r\n100;1;\r\n999;x;\r\n110;1;\r\n";
    LPCTSTR position = text.c_str();
    std::unique_ptr<CNode> direct(readVdiDocument(position));
    ASSERT_TRUE(direct);
    // The position is left at the start of the record that could not be placed, not behind it. The
    // 110 record after it is not read.
    EXPECT_EQ(std::u16string(position), u"999;x;\r\n110;1;\r\n");
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(VdiDocumentTest, AFurtherRootRecordReplacesTheRootAndIsReported)
{
    const std::u16string path = dzt::fromUtf8(fixture("vdi-second-010-record.vdi").string());
    dzt::treedoc::ReadDetails details;
    auto root = dzt::treedoc::tryReadTreeDocument(path.c_str(), false, u':', 0, &details);
    ASSERT_FALSE(root.isError());
    // Nothing of the first root is left. Unlike an unknown type, this event does not end the
    // reading: the 100 behind the new root is still placed, in a fresh group.
    EXPECT_EQ(shape(*root.value()), "010=6:Zweite:\n  GRUPPE 100\n    100=1:B:\n");
    ASSERT_EQ(details.vdiNotes.size(), 1u);
    EXPECT_EQ(details.vdiNotes[0].what, VdiEvent::RootReplaced);
    EXPECT_EQ(details.vdiNotes[0].line, 3);
}

TEST(VdiDocumentTest, TextsThatAreNoVdiFile)
{
    EXPECT_THAT(dzt::treedoc::tryReadVdiDocument(u"\r\n\r\n100;1;\r\n"),
        dzt::test::IsErrorAtLine("does not begin with a \"010\" record", 3));
    std::u16string text = u"  text";
    LPCTSTR position = text.c_str();
    EXPECT_EQ(readVdiDocument(position), nullptr);
    // When the text is refused the position must not move, so a caller can try another format from
    // the same place.
    EXPECT_EQ(position, text.c_str());

    const std::u16string path = dzt::fromUtf8(fixture("vdi-no-010-record.vdi").string());
    CNode* root = nullptr;
    EXPECT_EQ(readTreeDocument(path.c_str()), nullptr);
    EXPECT_FALSE(loadTreeDocument(path.c_str(), root, false));
    // The two calls before this show one box between them, though both fail on the same file.
    ASSERT_EQ(MessageBoxScript::instance().calls().size(), 1u);
    EXPECT_EQ(MessageBoxScript::instance().calls()[0].text, u"Fehler beim Lesen der Datei:\n" + path);

    // A first record that is no number ends the reading before any root.
    auto doc = read("0100;1;\r\n");
    // "0100" starts with the characters 010, so the text is not refused as a whole like the one
    // above. The complete record type is unknown, however, and no root is made.
    EXPECT_EQ(doc.root, nullptr);
    ASSERT_NE(doc.stop(), nullptr);
    EXPECT_EQ(doc.stop()->what, VdiEvent::UnknownType);
    doc = read("010;1;\r\n  100;1;\r\n");
    // Blanks in front belong to the record type, so "  100" is not taken for 100. It is reported
    // as an unknown type, while "Text" below is reported as not being a number.
    ASSERT_NE(doc.stop(), nullptr);
    EXPECT_EQ(doc.stop()->what, VdiEvent::UnknownType);
    doc = read("010;1;\r\nText;\r\n");
    ASSERT_NE(doc.stop(), nullptr);
    EXPECT_EQ(doc.stop()->what, VdiEvent::NotANumber);
    EXPECT_EQ(doc.stop()->line, 2);
}

TEST(VdiDocumentTest, ColonsAreHeldAndEscapedSemicolonsKept)
{
    auto doc = read("010;6;a:b;c\\;d;\r\n");
    ASSERT_TRUE(doc.root);
    CLeaf* leaf = doc.root->findLeaf(u"<>");
    // Since ":" separates the fields in the leaf, a colon from the file is held as U+00AE, or
    // "a:b" would fall into two fields. An escaped semicolon keeps its backslash and ends no
    // field.
    EXPECT_EQ(leaf->getValue(), u"6:a\u00AEb:c\\;d:");
    // Fields count from 1, the header number 6 being the first. getTextField turns the held
    // character back into a colon, and vdiText does the same when writing.
    EXPECT_EQ(dzt::toUtf8(leaf->getTextField(2, u':', u"").view()), "a:b");
    EXPECT_EQ(dzt::treedoc::vdiText(*doc.root), u"010;6;a:b;c\\;d;\r\n");
}

TEST(VdiDocumentTest, HeaderNumbersChangeThePlaces)
{
    const std::string body = "100;1;\r\n110;1;\r\n700;1;\r\n710.01;1;\r\n710.11;1;\r\n710.12;1;\r\n";
    // The same records are read under three header numbers. 710.08 is added for 3 and 6 only, as
    // the first knows it and the second does not.
    auto h18 = read("010;18;\r\n" + body);
    auto h3 = read("010;3;\r\n" + body + "710.08;1;\r\n");
    auto h6 = read("010;6;\r\n" + body + "710.08;1;\r\n");
    ASSERT_TRUE(h18.root && h3.root && h6.root);
    const std::string head = "010=%:\n  GRUPPE 100\n    100=1:\n      110=1:\n        GRUPPE 700\n          700=1:\n"
                             "            GRUPPE 710.01\n              710.01=1:\n";
    // Puts the header number in place of "%" in a copy of the common beginning, so that head can
    // serve both comparisons.
    auto withHeader = [&head](const char* h) {
        std::string s = head;
        s.replace(s.find('%'), 1, h);
        return s;
    };
    // Under header 18, 710.11 hangs directly below 710.01 and 710.12 gets a group there. Under
    // header 3 below, 710.11 gets the group and 710.12 moves up one record, into a group below
    // 700.
    EXPECT_EQ(shape(*h18.root),
        withHeader("18") + "                710.11=1:\n                GRUPPE 710.12\n                  710.12=1:\n");
    EXPECT_EQ(shape(*h3.root),
        withHeader("3")
            + "                GRUPPE 710.11\n                  710.11=1:\n            GRUPPE 710.12\n"
              "              710.12=1:\n            GRUPPE 710.08\n              710.08=1:\n");
    ASSERT_NE(h6.stop(), nullptr);
    EXPECT_EQ(h6.stop()->what, VdiEvent::UnknownType);
    EXPECT_EQ(h6.stop()->recordType, u"710.08");
}

TEST(VdiDocumentTest, GroupNamesOfTheExceptions)
{
    auto doc = read("010;6;\r\n100;1;\r\n110;1;\r\n700;1;\r\n710.02;1;\r\n710.21;1;\r\n710.22;1;\r\n800;a;\r\n"
                    "820;b;\r\n810;c;\r\n930;1;\r\n930_01;1;\r\n930_02;1;\r\n930_03;1;\r\n930_04;1;\r\n");
    ASSERT_TRUE(doc.root);
    EXPECT_EQ(doc.stop(), nullptr);
    // 710.22 gets a group of its own that is also named "GRUPPE 710.21", so the name alone does
    // not tell the two siblings apart. 800, 820 and 810 share one group in the order they were
    // read. The 930_ records are written with an underscore, but their groups carry a point.
    EXPECT_EQ(shape(*doc.root),
        "010=6:\n"
        "  GRUPPE 100\n"
        "    100=1:\n"
        "      110=1:\n"
        "        GRUPPE 700\n"
        "          700=1:\n"
        "            GRUPPE 710.02\n"
        "              710.02=1:\n"
        "                GRUPPE 710.21\n"
        "                  710.21=1:\n"
        "                GRUPPE 710.21\n"
        "                  710.22=1:\n"
        "        GRUPPE 800/810/820\n"
        "          800=a:\n"
        "          820=b:\n"
        "          810=c:\n"
        "  GRUPPE 930\n"
        "    930=1:\n"
        "      930_01=1:\n"
        "        GRUPPE 930.02\n"
        "          930_02=1:\n"
        "        GRUPPE 930.03\n"
        "          930_03=1:\n"
        "            930_04=1:\n");
}

TEST(VdiDocumentTest, The970RecordsAreNamedByTheirThirdFieldAndHoldTheirSubRecords)
{
    auto doc
        = read("010;6;\r\n970;1;\r\n970.02;1;2;X1;\r\n970.41;a;\r\n970.05;1;\r\n970.41;b;\r\n970.03;1;2;Y\\;3;\r\n");
    ASSERT_TRUE(doc.root);
    EXPECT_EQ(doc.stop(), nullptr);
    // Counted behind the record type, the third field of "970.02;1;2;X1;" is X1, which gives the
    // name "970.02 X1". 970.05 has no third field and keeps its bare type. Each 970.41 goes below
    // the 970 sub-record read last, without a group.
    EXPECT_EQ(shape(*doc.root),
        "010=6:\n"
        "  GRUPPE 970\n"
        "    970=1:\n"
        "      GRUPPE 970.02\n"
        "        970.02 X1=1:2:X1:\n"
        "          970.41=a:\n"
        "      GRUPPE 970.05\n"
        "        970.05=1:\n"
        "          970.41=b:\n"
        "      GRUPPE 970.03\n"
        "        970.03 Y\\;3=1:2:Y\\;3:\n");
    // The name's suffix must not reach the file: the record type is written alone, and X1 appears
    // only as the field it came from.
    EXPECT_EQ(dzt::treedoc::vdiText(*doc.root),
        u"010;6;\r\n970;1;\r\n970.02;1;2;X1;\r\n970.41;a;\r\n970.05;1;\r\n970.41;b;\r\n970.03;1;2;Y\\;3;\r\n");
}

// A new 700 forgets the groups of 710.11 although the current 710.01 stays.
TEST(VdiDocumentTest, ANew700ForgetsTheGroupsBelowTheCurrent71001)
{
    auto doc = read("010;6;\r\n100;1;\r\n110;1;\r\n700;a;\r\n710.01;1;\r\n710.11;x;\r\n700;b;\r\n710.11;y;\r\n");
    ASSERT_TRUE(doc.root);
    // 710.01 still lies below 700=a, so the later 710.11 is placed there too and not below 700=b.
    // Because its group was forgotten, it opens a second one with the same name.
    EXPECT_EQ(shape(*doc.root),
        "010=6:\n"
        "  GRUPPE 100\n"
        "    100=1:\n"
        "      110=1:\n"
        "        GRUPPE 700\n"
        "          700=a:\n"
        "            GRUPPE 710.01\n"
        "              710.01=1:\n"
        "                GRUPPE 710.11\n"
        "                  710.11=x:\n"
        "                GRUPPE 710.11\n"
        "                  710.11=y:\n"
        "          700=b:\n");
    // The fuzzer's find: written in tree order, the two groups read back as one.
    auto again = read(dzt::toUtf8(dzt::treedoc::vdiText(*doc.root)));
    ASSERT_TRUE(again.root);
    // Tree order writes both 710.11 records before 700;b, so no new 700 separates them when the
    // text is read again and one group takes both. A round trip keeps the records here, but not
    // the grouping.
    EXPECT_NE(shape(*again.root).find("GRUPPE 710.11\n                  710.11=x:\n                  710.11=y:\n"),
        std::string::npos);
    const std::u16string path = dzt::fromUtf8(fixture("fuzz-vdi-groups-split-below-one-parent.vdi").string());
    std::unique_ptr<CNode> found(readTreeDocument(path.c_str()));
    ASSERT_TRUE(found);
    auto reread = dzt::treedoc::tryReadVdiDocument(dzt::treedoc::vdiText(*found));
    ASSERT_FALSE(reread.isError());
    EXPECT_TRUE(reread.value().notes.empty());
}

TEST(VdiDocumentTest, Record800IsSplitIntoItsFixedFieldsAndWrittenBackAsRead)
{
    // Fifteen fields of three characters, one of five and one of three, together 53 characters
    // without separators.
    const std::string fixed = "aaabbbcccdddeeefffggghhhiiijjjkkklllmmmnnnooo12345ppp";
    auto doc = read("010;6;\r\n100;1;\r\n110;1;\r\n800;1;" + fixed + "67890rest;\r\n");
    ASSERT_TRUE(doc.root);
    CNode* group = doc.root->findPath(u"GRUPPE 100\\100\\110\\GRUPPE 800/810/820\\");
    ASSERT_NE(group, nullptr);
    // The first field stays as it is, and the second is cut at its fixed widths and joined with
    // "~". With header 6 the five characters 67890 form a field of their own before the rest; with
    // header 5 below they stay part of it.
    EXPECT_EQ(dzt::toUtf8(group->getFirstNode()->findLeaf(u"<>")->getValue().view()),
        "1:aaa~bbb~ccc~ddd~eee~fff~ggg~hhh~iii~jjj~kkk~lll~mmm~nnn~ooo~12345~ppp~67890~rest:");
    // vdiText accepts any record node, not just the root, and then writes that record's line. The
    // "~" marks are taken out again, so the line equals the one read.
    EXPECT_EQ(dzt::treedoc::vdiText(*group->getFirstNode()), dzt::fromUtf8("800;1;" + fixed + "67890rest;\r\n"));

    auto header5 = read("010;5;\r\n100;1;\r\n110;1;\r\n800;1;" + fixed + "67890rest;\r\n");
    group = header5.root->findPath(u"GRUPPE 100\\100\\110\\GRUPPE 800/810/820\\");
    EXPECT_EQ(dzt::toUtf8(group->getFirstNode()->findLeaf(u"<>")->getValue().view()),
        "1:aaa~bbb~ccc~ddd~eee~fff~ggg~hhh~iii~jjj~kkk~lll~mmm~nnn~ooo~12345~ppp~67890rest:");
}

TEST(VdiDocumentTest, AFileReadAndSavedGivesItsRecordsInTreeOrder)
{
    dzt::test::TempDir dir;
    const std::u16string path = dzt::fromUtf8(fixture("vdi-header6-with-groups.vdi").string());
    std::unique_ptr<CNode> root(readTreeDocument(path.c_str()));
    ASSERT_TRUE(root);
    const std::u16string out = dzt::fromUtf8((dir / "copy.VDI").string());
    ASSERT_TRUE(root->saveFile(out.c_str(), false, true, false, 1252));
    // The file is in code page 1252, as such files are; its records already stand in tree order.
    const std::string original = dzt::test::readFileBytes(fixture("vdi-header6-with-groups.vdi"));
    // Compared as bytes, so that the code page and the line ends are checked along with the
    // records.
    EXPECT_EQ(dzt::test::readFileBytes(dir / "copy.VDI"), original);

    // One character more than the text, for the terminator. writeVdiDocument returns the length
    // without it and leaves the position on it.
    std::u16string buffer(dzt::treedoc::vdiText(*root).size() + 1, u'#');
    LPTSTR position = buffer.data();
    EXPECT_EQ(writeVdiDocument(position, root.get()), static_cast<int>(buffer.size() - 1));
    EXPECT_EQ(*position, u'\0');
    EXPECT_EQ(buffer.substr(0, buffer.size() - 1), *dzt::sys::decode(original, 1252));
}

// The fuzzer's finds: a value ending in a backslash is written with the closing separator behind
// it, which the backslash then escapes; read back, the value ends in "\;" (and a 970.02 record's
// name, made of that field, with it). The records and their places stay.
TEST(VdiDocumentTest, AValueEndingInABackslashReadsBackWithAnEscapedSeparator)
{
    const std::u16string path = dzt::fromUtf8(fixture("fuzz-vdi-value-ends-in-backslash.vdi").string());
    std::unique_ptr<CNode> root(readTreeDocument(path.c_str()));
    ASSERT_TRUE(root);
    CNode* group = root->findPath(u"GRUPPE 100\\100\\110\\GRUPPE 200\\200\\GRUPPE 200.01\\");
    ASSERT_NE(group, nullptr);
    POSITION p = group->getTailNodePosition();
    // Starting from the tail position, getNextNode returns the last child and moves p on. p
    // therefore has to be set again before the next use.
    CNode* last = group->getNextNode(p);
    // The value has no closing ":" behind the backslash. Written, the line ends in "900\;", and on
    // reading that semicolon counts as escaped and joins the value.
    EXPECT_EQ(last->findLeaf(u"<>")->getValue(), u"2:900\\");
    auto again = dzt::treedoc::tryReadVdiDocument(dzt::treedoc::vdiText(*root));
    ASSERT_FALSE(again.isError());
    EXPECT_TRUE(again.value().notes.empty());
    // From here group points into the second tree, which again owns.
    group = again.value().root->findPath(u"GRUPPE 100\\100\\110\\GRUPPE 200\\200\\GRUPPE 200.01\\");
    p = group->getTailNodePosition();
    EXPECT_EQ(group->getNextNode(p)->findLeaf(u"<>")->getValue(), u"2:900\\;");

    const std::u16string named = dzt::fromUtf8(fixture("fuzz-vdi-970-name-ends-in-backslash.vdi").string());
    dzt::treedoc::ReadDetails details;
    auto first = dzt::treedoc::tryReadTreeDocument(named.c_str(), false, u':', 0, &details);
    ASSERT_FALSE(first.isError());
    ASSERT_NE(first.value()->findPath(u"GRUPPE 970\\970\\GRUPPE 970.02\\"), nullptr);
    CNode* record = first.value()->findPath(u"GRUPPE 970\\970\\GRUPPE 970.02\\")->getFirstNode();
    EXPECT_EQ(record->getName().Right(1), u"\\");
    auto reread = dzt::treedoc::tryReadVdiDocument(dzt::treedoc::vdiText(*first.value()));
    ASSERT_FALSE(reread.isError());
    CNode* again970 = reread.value().root->findPath(u"GRUPPE 970\\970\\GRUPPE 970.02\\")->getFirstNode();
    // The name is built from the third field, so it grows by the same semicolon as the value.
    EXPECT_EQ(again970->getName(), record->getName() + u";");
}

// The fuzzer's find: a further "010" record replaces the root, but the records behind it are
// placed by the header number of the text's first line, as the reader takes it once; written
// alone, the new root reads by its own header number (here a 710.08 is no longer known).
TEST(VdiDocumentTest, AReplacingRootKeepsTheFirstLinesHeaderNumber)
{
    const std::u16string path = dzt::fromUtf8(fixture("fuzz-vdi-root-replaced-with-another-header.vdi").string());
    dzt::treedoc::ReadDetails details;
    auto root = dzt::treedoc::tryReadTreeDocument(path.c_str(), false, u':', 0, &details);
    ASSERT_FALSE(root.isError());
    ASSERT_FALSE(details.vdiNotes.empty());
    EXPECT_EQ(details.vdiNotes[0].what, VdiEvent::RootReplaced);
    EXPECT_EQ(details.vdiNotes[0].line, 2);
    // Placed by the header number 3 of the first line.
    EXPECT_NE(dzt::treedoc::vdiText(*root.value()).find(u"\r\n710.08;1;\r\n"), std::u16string::npos);

    auto again = dzt::treedoc::tryReadVdiDocument(dzt::treedoc::vdiText(*root.value()));
    ASSERT_FALSE(again.isError());
    // The written text begins with the new root, so its header number 6 now counts for all
    // records, and 710.08 is refused as in the test of the header numbers above.
    EXPECT_EQ(again.value().headerNumber, 6);
    ASSERT_NE(again.value().stop(), nullptr);
    EXPECT_EQ(again.value().stop()->recordType, u"710.08");
}
