// Tree documents in files: read in their encodings, scrambled by name,
// failures shown once with their text, written whole.

#include "base/treedoc/TreeDocumentFiles.h"
#include "base/treedoc/CExcRead.h"
#include "platform/core/Utf.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/ErrorOrMatchers.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using dzt::test::IsErrorAtLine;
using dzt::win::MessageBoxScript;

namespace {

fs::path fixture(const std::string& name)
{
    return dzt::test::dataDir().parent_path() / "treedoc" / "data" / name;
}

// The path's bytes are taken as UTF-8 on the way to the UTF-16 text that the document functions
// expect.
std::u16string wide(const fs::path& p)
{
    return dzt::fromUtf8(p.string());
}

std::string utf8(const CString& s)
{
    return dzt::toUtf8(s.view());
}

// Refers to the recorder's own list, so each call sees the boxes shown up to then.
const std::vector<dzt::win::MessageBoxCall>& boxes()
{
    return MessageBoxScript::instance().calls();
}

} // namespace

TEST(TreeDocumentFilesTest, ReadsFixturesInTheirForms)
{
    std::unique_ptr<CNode> crlf(readTreeDocument(wide(fixture("treedoc-bracket-crlf.txt")).c_str()));
    std::unique_ptr<CNode> lf(readTreeDocument(wide(fixture("treedoc-lf-line-ends.txt")).c_str()));
    ASSERT_TRUE(crlf && lf);
    for (CNode* root : { crlf.get(), lf.get() }) {
        EXPECT_EQ(utf8(root->getName()), "Settings");
        EXPECT_EQ(root->getIntAt(u"", u"Version", 1, u':', 0), 2);
        // The default is -1, so 0 proves that the third field is really there.
        EXPECT_EQ(root->getIntAt(u"Colors\\", u"Back", 3, u':', -1), 0);
        EXPECT_EQ(root->getIntAt(u"Colors\\", u"Back", 2, u':', -1), 255);
    }
    // Read like their CR LF counterparts: an empty value, and a line without separator.
    CNode* colors = lf->findPath(u"Colors\\");
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(colors->findLeaf(u"Empty"), nullptr);
    EXPECT_TRUE(colors->findLeaf(u"Empty")->getValue().IsEmpty());
    ASSERT_NE(colors->findLeaf(u"Bare"), nullptr);
    EXPECT_TRUE(colors->findLeaf(u"Bare")->getValue().IsEmpty());

    std::unique_ptr<CNode> angle(readTreeDocument(wide(fixture("treedoc-angle-form.txt")).c_str()));
    ASSERT_TRUE(angle);
    // An empty leaf name finds the text that stands in the node without a name of its own.
    EXPECT_EQ(utf8(angle->getTextAt(u"Font\\", u"", 1, u':', u"")), "Arial");
    EXPECT_EQ(angle->findPath(u"Colors\\")->getLeafCount(), 2);

    // Starts as true, so the false checked below must have been written by the read.
    bool mark = true;
    // The file has no mark, so the code page given here decides how its bytes become letters.
    std::unique_ptr<CNode> ansi(
        readTreeDocument(wide(fixture("treedoc-cp1252-umlauts.txt")).c_str(), false, u':', &mark, 1252));
    ASSERT_TRUE(ansi);
    EXPECT_FALSE(mark);
    EXPECT_EQ(utf8(ansi->getName()), "Ä");
    EXPECT_EQ(utf8(ansi->getTextAt(u"", u"Öl", 1, u':', u"")), "süß");
}

TEST(TreeDocumentFilesTest, ScrambledByTheLastLetterOfTheName)
{
    dzt::test::TempDir dir;
    // The same bytes go under three names, so only the ending can make the difference: .prx and
    // .PRX are unscrambled, .txt is read as it stands and fails.
    fs::copy_file(fixture("treedoc-scrambled-utf8.prx"), dir / "product.prx");
    fs::copy_file(fixture("treedoc-scrambled-utf8.prx"), dir / "product.PRX");
    fs::copy_file(fixture("treedoc-scrambled-utf8.prx"), dir / "product.txt");
    for (const char* name : { "product.prx", "product.PRX" }) {
        SCOPED_TRACE(name);
        CNode* root = nullptr;
        bool mark = false;
        ASSERT_TRUE(loadTreeDocument(wide(dir / name).c_str(), root, &mark, 0, false));
        std::unique_ptr<CNode> owned(root);
        EXPECT_TRUE(mark);
        EXPECT_EQ(utf8(root->getTextAt(u"", u"Name", 1, u':', u"")), "Planer für Kälte");
    }
    // A pointer that is compared but never followed. It shows that a failed load leaves the
    // caller's root untouched instead of setting it to null.
    CNode* kept = reinterpret_cast<CNode*>(0x1);
    EXPECT_FALSE(loadTreeDocument(wide(dir / "product.txt").c_str(), kept, true));
    EXPECT_EQ(kept, reinterpret_cast<CNode*>(0x1));
    EXPECT_TRUE(boxes().empty());
}

struct LoadCase {
    const char* fixture;
    const char* shown; // the message box's text behind the key and the path, null: none
};

// Files that exist but can't be parsed show a message. A missing file or folder also fails the
// load, but without a box.
const LoadCase kLoadCases[] = {
    { "treedoc-wrong-ending-node.txt", "\nError: Wrong ending node!" },
    { "treedoc-truncated-leaf.txt", "\nError: EOF reached before leaf complete!" },
    { "no-such-file.txt", nullptr },
    { "no-such-folder/file.txt", nullptr },
};

TEST(TreeDocumentFilesTest, LoadShowsTheReadErrorOnceUnlessQuietOrMissing)
{
    for (const auto& row : kLoadCases) {
        SCOPED_TRACE(row.fixture);
        // The rows share one recorder, so boxes from the row before must go first.
        MessageBoxScript::instance().clear();
        const std::u16string path = wide(fixture(row.fixture));
        CNode* root = nullptr;
        // The quiet load comes first and must add no box. The same load with false then accounts
        // for the single box counted below.
        EXPECT_FALSE(loadTreeDocument(path.c_str(), root, true));
        EXPECT_TRUE(boxes().empty());
        EXPECT_FALSE(loadTreeDocument(path.c_str(), root, false));
        EXPECT_EQ(root, nullptr);
        if (!row.shown) {
            EXPECT_TRUE(boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, u"Fehler beim Lesen der Datei:\n" + path + dzt::fromUtf8(row.shown));
        // The mask picks the icon out of the box's type, so other flags such as the buttons don't
        // matter.
        EXPECT_EQ(boxes()[0].type & MB_ICONMASK, MB_ICONSTOP);
    }
}

TEST(TreeDocumentFilesTest, AFolderIsUnreadableWithTheSystemsCode)
{
    dzt::test::TempDir dir;
    CNode* root = nullptr;
    EXPECT_FALSE(loadTreeDocument(wide(dir.path()).c_str(), root, false));
    ASSERT_EQ(boxes().size(), 1u);
    // Opening a folder as a file is refused with access denied, code 5. No parser message exists
    // at that point, so the system's code takes its place in the text.
    EXPECT_EQ(boxes()[0].text, u"Fehler beim Lesen der Datei:\n" + wide(dir.path()) + u"\nError: 5");

    // The details tell a file that could not be opened from one whose text is wrong, and keep the
    // system's code for the first case.
    dzt::treedoc::ReadDetails details;
    auto read = dzt::treedoc::tryReadTreeDocument(wide(dir / "gone.txt").c_str(), false, u':', 0, &details);
    EXPECT_TRUE(read.isError());
    EXPECT_EQ(details.failure, dzt::treedoc::ReadFailure::Unreadable);
    EXPECT_EQ(details.systemError, DWORD(ERROR_FILE_NOT_FOUND));
    // Cleared first, so the code found afterwards comes from this read. A missing folder gives
    // another code than the missing file above.
    SetLastError(0);
    // An unreadable file gives null with the reason in GetLastError; only wrong text throws, as
    // the next test shows.
    EXPECT_EQ(readTreeDocument(wide(dir / "gone" / "x.txt").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST(TreeDocumentFilesTest, ReadErrorsNameTheFileAndLineAndReadThrowsCExcRead)
{
    const std::u16string path = wide(fixture("treedoc-wrong-ending-node.txt"));
    auto read = dzt::treedoc::tryReadTreeDocument(path.c_str());
    // The same failure is seen in two ways: here as a returned error with file and line, below as
    // an exception that carries only the bare text to the check.
    EXPECT_THAT(read, IsErrorAtLine("Wrong ending node!", 4));
    EXPECT_EQ(read.error().file(), fixture("treedoc-wrong-ending-node.txt").string());
    try {
        std::unique_ptr<CNode> none(readTreeDocument(path.c_str()));
        ADD_FAILURE() << "no exception";
    } catch (CException* e) {
        ASSERT_NE(dynamic_cast<CExcRead*>(e), nullptr);
        EXPECT_EQ(utf8(static_cast<CExcRead*>(e)->getText()), "Wrong ending node!");
        // MFC exceptions are thrown as pointers, and the handler that ends one must free it with
        // Delete.
        e->Delete();
    }
    // Neither reading function shows a box; that is left to loadTreeDocument.
    EXPECT_TRUE(boxes().empty());
}

struct SaveCase {
    bool scrambled;
    bool indent;
    bool utf8;
    int codePage;
    const char* what;
};

// The code page matters only in rows that don't write UTF-8, where 0 stands for the system's ANSI
// code page.
const SaveCase kSaveCases[] = {
    { false, true, true, 0, "UTF-8, indented" },
    { false, false, true, 0, "UTF-8, flat" },
    { true, true, true, 0, "UTF-8, scrambled" },
    { false, true, false, 1252, "code page 1252" },
    { true, false, false, 0, "ANSI code page, scrambled" },
};

TEST(TreeDocumentFilesTest, SavedFilesReadBackInEveryForm)
{
    dzt::test::TempDir dir;
    CNode root(u"Größe");
    // Makes the node Teil and its leaf, with field 1 blank and "3,5" in field 2, so names, blanks
    // and the decimal comma all make the round trip.
    root.setTextAt(u"Teil\\", u"Maß", 2, u"3,5");
    root.addLeafValue(u"Name", u"Ölkessel");
    for (const auto& row : kSaveCases) {
        SCOPED_TRACE(row.what);
        const std::u16string path = wide(dir / "doc.txt");
        ASSERT_TRUE(root.saveFile(path.c_str(), row.scrambled, row.indent, row.utf8, row.codePage));
        bool mark = false;
        // The reader must be told of the scrambling, as doc.txt doesn't show it by its name. Rows
        // without a mark are read as 1252, so the last one needs an ANSI code page that agrees
        // with 1252 for these letters.
        std::unique_ptr<CNode> again(readTreeDocument(path.c_str(), row.scrambled, u':', &mark, 1252));
        ASSERT_TRUE(again);
        // The mark is written exactly when the file is UTF-8, scrambled or not.
        EXPECT_EQ(mark, row.utf8);
        EXPECT_EQ(utf8(again->getName()), "Größe");
        EXPECT_EQ(utf8(again->getTextAt(u"", u"Name", 1, u':', u"")), "Ölkessel");
        EXPECT_DOUBLE_EQ(again->getDoubleAt(u"Teil\\", u"Maß", 2, u':', 0), 3.5);
    }
    // Each row overwrote doc.txt, so these are the bytes of the last row, the scrambled one.
    // Scrambling must not have produced a zero byte.
    const std::string bytes = dzt::test::readFileBytes(dir / "doc.txt");
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
}

TEST(TreeDocumentFilesTest, SaveWritesTheTextAsItStands)
{
    CNode root(u"A");
    root.addLeafValue(u"k", u"v");
    // Pins the exact layout: the UTF-8 mark, a tab before the leaf, CR LF after each line and the
    // closing line with the node's name.
    auto bytes = dzt::treedoc::treeDocumentBytes(root, false, true, true, 0, u':', nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "\xEF\xBB\xBF[A]\r\n\tk:v\r\n[ENDE_A]\r\n");
    // Letters are composed for a code page: e and a combining acute are one byte in 1252.
    CNode decomposed(u"e\u0301");
    bytes = dzt::treedoc::treeDocumentBytes(decomposed, false, false, false, 1252, u':', nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "[\xE9]\r\n[ENDE_\xE9]\r\n");
    // A code page the system doesn't know gives no bytes at all, rather than text with letters
    // replaced.
    EXPECT_FALSE(dzt::treedoc::treeDocumentBytes(root, false, false, false, 4711, u':', nullptr));

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(root.save(file, true, false, true, 0, u':'));
    // Going back to the start is also what C requires between writing to a stream and reading from
    // it.
    std::rewind(file);
    char first = 0;
    ASSERT_EQ(std::fread(&first, 1, 1, file), 1u);
    // The mark is scrambled like the text. Its first byte 0xEF plus 0x2B is 0x11A, which wraps
    // round to 0x1A in one byte.
    EXPECT_EQ(static_cast<unsigned char>(first), 0xEF + 0x2B - 0x100);
    std::fclose(file);
    EXPECT_FALSE(root.save(nullptr, false, false, true, 0, u':'));
}

TEST(TreeDocumentFilesTest, AFailedSaveKeepsTheOldFile)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "doc.txt", "old");
    CNode root(u"A");
    const std::u16string path = wide(dir / "doc.txt");
    // Makes the next atomic write fail, so the first save breaks at the writing step. The second
    // one breaks on its unknown code page; in both cases the old text must remain.
    dzt::sys::failAtomicWritesForTests(1);
    EXPECT_FALSE(root.saveFile(path.c_str()));
    EXPECT_EQ(dzt::test::readFileBytes(dir / "doc.txt"), "old");
    EXPECT_FALSE(root.saveFile(path.c_str(), false, true, false, 4711));
    EXPECT_EQ(dzt::test::readFileBytes(dir / "doc.txt"), "old");
    int files = 0;
    // Only the number of entries counts. One entry means that no temporary file was left beside
    // doc.txt.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}
