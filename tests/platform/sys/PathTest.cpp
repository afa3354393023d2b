/*
 * Checks UTF-16 paths written with either separator: taking them apart and joining them, finding
 * them on disk whatever their letter case, and turning them into the file system's byte names and
 * back. The text functions run on tables without touching the disk, while PathLookupTest builds a
 * small tree in a temporary folder. A byte that is not valid UTF-8 travels through the text as a
 * lone low surrogate, so a name found on disk still leads to the same file.
 */
#include "platform/sys/Path.h"

#include "tests/testkit/TestSupport.h"

#include "platform/core/Utf.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using dzt::test::TempDir;

namespace {

struct PathParts {
    std::u16string path;
    std::u16string native;
    std::u16string parent;
    std::u16string name;
    std::u16string extension;
};

// Runs of separators shrink to one, even at the start of \\server, and C: is kept as an ordinary
// first part. A trailing separator stays in the native form and leaves the name empty. The
// extension starts at the last dot of the name, so a dot in a folder doesn't count and .profile is
// all extension.
const PathParts kParts[] = {
    { u"C:\\a\\b.txt", u"C:/a/b.txt", u"C:/a", u"b.txt", u".txt" },
    { u"/x//y\\\\z.tar.gz", u"/x/y/z.tar.gz", u"/x/y", u"z.tar.gz", u".gz" },
    { u"\\\\server\\share\\f", u"/server/share/f", u"/server/share", u"f", u"" },
    { u"name", u"name", u"", u"name", u"" },
    { u"/top", u"/top", u"/", u"top", u"" },
    { u"dir\\sub\\", u"dir/sub/", u"dir", u"", u"" },
    { u"a.b\\file", u"a.b/file", u"a.b", u"file", u"" },
    { u"home/.profile", u"home/.profile", u"home", u".profile", u".profile" },
    { u"", u"", u"", u"", u"" },
};

} // namespace

TEST(PathTest, PartsOfPathsWithEitherSeparator)
{
    for (const auto& row : kParts) {
        SCOPED_TRACE(dzt::toUtf8(row.path));
        EXPECT_EQ(dzt::sys::nativePath(row.path), row.native);
        EXPECT_EQ(dzt::sys::parentFolder(row.path), row.parent);
        EXPECT_EQ(dzt::sys::fileName(row.path), row.name);
        EXPECT_EQ(dzt::sys::fileExtension(row.path), row.extension);
    }
}

TEST(PathTest, JoinPath)
{
    // One separator ends up between the parts whether or not the folder brings its own, and none
    // is added when either side is empty. An absolute second part replaces the folder.
    EXPECT_EQ(dzt::sys::joinPath(u"C:\\data\\", u"x.ini"), u"C:/data/x.ini");
    EXPECT_EQ(dzt::sys::joinPath(u"/data", u"sub\\x.ini"), u"/data/sub/x.ini");
    EXPECT_EQ(dzt::sys::joinPath(u"", u"x.ini"), u"x.ini");
    EXPECT_EQ(dzt::sys::joinPath(u"/data", u"/abs/x"), u"/abs/x");
    EXPECT_EQ(dzt::sys::joinPath(u"/data", u""), u"/data");
    EXPECT_EQ(dzt::sys::toFsPath(u"a\\ä"), fs::path("a/\xc3\xa4"));
    EXPECT_EQ(dzt::sys::fromFsPath(fs::path("a/\xc3\xa4")), u"a/ä");
}

class PathLookupTest : public ::testing::Test {
protected:
    // The names on disk mix upper and lower case, so a lookup that keeps the caller's spelling
    // would not equal them.
    void SetUp() override
    {
        fs::create_directories(dir.path() / "Daten" / "Tabellen");
        dzt::test::writeFileBytes(dir.path() / "Daten" / "Tabellen" / "Rohre.TXT", "x");
        dzt::test::writeFileBytes(dir.path() / "Daten" / "Größe.ini", "y");
    }
    std::u16string root() const { return dzt::sys::fromFsPath(dir.path()); }
    TempDir dir;
};

TEST_F(PathLookupTest, FindsEachPartWhateverItsCase)
{
    // Each part is matched by itself, and the result has the spelling on disk with forward
    // slashes.
    auto found = dzt::sys::findCaseInsensitive(root() + u"\\daten\\TABELLEN\\rohre.txt");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, root() + u"/Daten/Tabellen/Rohre.TXT");
    // Case mapping beyond ASCII.
    found = dzt::sys::findCaseInsensitive(root() + u"/DATEN/GRÖSSE.INI");
    EXPECT_FALSE(found); // ß has no one-to-one upper case: not the same name
    found = dzt::sys::findCaseInsensitive(root() + u"/daten/grÖße.INI");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, root() + u"/Daten/Größe.ini");
    EXPECT_EQ(dzt::sys::findCaseInsensitive(root() + u"/Daten/missing.txt"), std::nullopt);
    // Rohre.TXT is a file, so nothing can be found below it.
    EXPECT_EQ(dzt::sys::findCaseInsensitive(root() + u"/Daten/Tabellen/Rohre.txt/below"), std::nullopt);
    EXPECT_EQ(dzt::sys::findCaseInsensitive(u""), std::nullopt);
}

TEST_F(PathLookupTest, ExactMatchIsPreferred)
{
    // Puts a file beside the folder Tabellen that differs from it in case alone, which needs a
    // file system that tells case apart.
    dzt::test::writeFileBytes(dir.path() / "Daten" / "tabellen", "a file beside the folder");
    auto found = dzt::sys::findCaseInsensitive(root() + u"/Daten/tabellen");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, root() + u"/Daten/tabellen");
    // Without an exact match the first in name order wins.
    found = dzt::sys::findCaseInsensitive(root() + u"/Daten/TABELLEN");
    // Both names match without regard to case, and Tabellen wins because T (54) sorts before t
    // (74).
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, root() + u"/Daten/Tabellen");
}

TEST_F(PathLookupTest, RelativePathsStayRelative)
{
    auto old = fs::current_path();
    fs::current_path(dir.path());
    auto found = dzt::sys::findCaseInsensitive(u"daten\\tabellen\\ROHRE.txt");
    // The current folder belongs to the whole process, so it is put back before the assertions;
    // one that fails would leave the test with the folder still changed.
    fs::current_path(old);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, u"Daten/Tabellen/Rohre.TXT");
}

TEST_F(PathLookupTest, ExistenceTests)
{
    // fileExists and folderExists each turn down the other kind, and pathExists takes both.
    EXPECT_TRUE(dzt::sys::fileExists(root() + u"/daten/tabellen/rohre.txt"));
    EXPECT_FALSE(dzt::sys::folderExists(root() + u"/daten/tabellen/rohre.txt"));
    EXPECT_TRUE(dzt::sys::folderExists(root() + u"\\DATEN\\"));
    EXPECT_FALSE(dzt::sys::fileExists(root() + u"/daten"));
    EXPECT_TRUE(dzt::sys::pathExists(root() + u"/daten"));
    EXPECT_FALSE(dzt::sys::pathExists(root() + u"/nothing"));
}

TEST_F(PathLookupTest, PathForWritingReusesExistingNames)
{
    // Parts that exist take their spelling from disk and the rest keep the caller's: first the
    // whole path exists, then everything but neu.txt, then just the root.
    EXPECT_EQ(dzt::sys::pathForWriting(root() + u"/daten/tabellen/ROHRE.txt"),
        dir.path() / "Daten" / "Tabellen" / "Rohre.TXT");
    EXPECT_EQ(dzt::sys::pathForWriting(root() + u"/daten/neu.txt"), dir.path() / "Daten" / "neu.txt");
    EXPECT_EQ(dzt::sys::pathForWriting(root() + u"/nicht/da.txt"), dir.path() / "nicht" / "da.txt");
}

namespace {

struct NameRow {
    const char* what;
    std::string bytes;
    std::u16string text;
};

// A byte outside valid UTF-8 becomes the unit DC00 plus its value: FF gives DCFF and C3 gives
// DCC3. ED A0 80 is turned into three such units and not into the surrogate it encodes, and a
// valid pair beside a stray byte decodes as usual.
const NameRow kNames[] = {
    { "ASCII", "abc", u"abc" },
    { "UTF-8", "\xC3\xA4", u"ä" },
    { "the byte FF", "a\xFF", u"a\xDCFF" },
    { "a cut sequence", "\xC3", u"\xDCC3" },
    { "an encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80" },
    { "beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80" },
    { "an overlong form", "\xC0\xAF", u"\xDCC0\xDCAF" },
    { "Latin-1", "Gr\xF6\xDF" "e", u"Gr\xDCF6\xDCDF" u"e" },
    { "a pair, then a byte", "\xF0\x9F\x98\x80\xFF", u"\U0001F600\xDCFF" },
};

} // namespace

// Regression: a file name that is not UTF-8 came back with its bytes as
// Latin-1 and went out as their UTF-8, naming another file. Every byte sequence
// goes through the UTF-16 text and back unchanged.
TEST(PathTest, NamesThatAreNotUtf8SurviveTheRoundTrip)
{
    for (const auto& row : kNames) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(dzt::sys::fromFsName(row.bytes), row.text);
        // DC80 to DCFF turn back into single bytes. Other lone surrogates, such as D800 and DC7F
        // below, stand for no byte and become EF BF BD.
        EXPECT_EQ(dzt::sys::toFsName(row.text), row.bytes);
        EXPECT_EQ(dzt::sys::fromFsPath(fs::path("/d/" + row.bytes)), u"/d/" + row.text);
        EXPECT_EQ(dzt::sys::toFsPath(u"\\d\\" + row.text).native(), "/d/" + row.bytes);
    }
    // A lone surrogate no name gives has no byte of its own.
    EXPECT_EQ(dzt::sys::toFsName(u"a\xD800" u"b\xDC7F"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST_F(PathLookupTest, NamesThatAreNotUtf8AreFound)
{
    for (const auto& row : kNames) {
        SCOPED_TRACE(row.what);
        // The raw bytes sit between letters that the search spells in the other case, so matching
        // has to fold X and .TXT while leaving the bytes alone.
        const std::string file = "X" + row.bytes + ".TXT";
        // Files of earlier rows stay in the folder. Each one holds its row's label, so reading it
        // back proves that the right file was found.
        dzt::test::writeFileBytes(dir.path() / "Daten" / file, row.what);
        // Found whatever the case of the rest of the path, as the bytes it has.
        const std::u16string wanted = root() + u"\\daten\\x" + row.text + u".txt";
        auto found = dzt::sys::findFsPath(wanted);
        ASSERT_TRUE(found);
        // Compared as native strings, so the names must agree byte for byte.
        EXPECT_EQ(found->native(), (dir.path() / "Daten" / file).native());
        EXPECT_EQ(dzt::sys::findCaseInsensitive(wanted), root() + u"/Daten/X" + row.text + u".TXT");
        EXPECT_TRUE(dzt::sys::fileExists(wanted));
        EXPECT_EQ(dzt::sys::pathForWriting(wanted), dir.path() / "Daten" / file);
        EXPECT_EQ(dzt::test::readFileBytes(*found), row.what);
    }
}
