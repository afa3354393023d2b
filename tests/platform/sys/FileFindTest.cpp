/*
 * Checks file search by Windows wildcard patterns, from the bare pattern match through
 * findEntries, which gives a sorted list, to the FindFirstFile family and the CFileFind class.
 * FileFindTest builds a small tree in a temporary folder, and the searches name it with
 * backslashes and other letter case. A handle from FindFirstFile is used up once FindClose has
 * run, while CFileFind needs one FindNextFile call before its first entry can be read.
 */
#include "platform/sys/FileFind.h"

#include "platform/core/Utf.h"

#include "platform/sys/SystemInfo.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct MatchRow {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
};

const MatchRow kMatches[] = {
    { u"*.txt", u"Texte.TXT", true },
    { u"*.txt", u"Texte.txt.bak", false },
    { u"Texte_??.txt", u"Texte_de.txt", true },
    { u"Texte_??.txt", u"Texte_d.txt", false },
    { u"Texte_??.txt", u"texte_DEU.txt", false },
    { u"*.*", u"noext", true },
    { u"*", u"a.b.c", true },
    { u"*.", u"noext", true },
    { u"*.", u"file.txt", false },
    { u"*.", u"..", true },
    { u"a*b*c", u"aXbYbZc", true },
    { u"a*b*c", u"aXbYbZ", false },
    { u"?", u"", false },
    { u"*ü*", u"GRÜN", true },
    { u"Dll", u"dll", true },
};

// Reduces the entries to their names, so a test can compare content and order in one step.
std::vector<std::u16string> names(const std::vector<dzt::sys::FoundEntry>& entries)
{
    std::vector<std::u16string> out;
    for (const auto& e : entries)
        out.push_back(e.name);
    return out;
}

class FileFindTest : public ::testing::Test {
protected:
    // The files are 1, 2, 3, 0 and 5 bytes long, so a size checked later also tells which file it
    // came from.
    void SetUp() override
    {
        dzt::test::writeFileBytes(dir / "Texte.txt", "x");
        dzt::test::writeFileBytes(dir / "texte_DE.txt", "de");
        dzt::test::writeFileBytes(dir / "Texte_fr.TXT", "fr!");
        dzt::test::writeFileBytes(dir / ".hidden", "");
        std::filesystem::create_directories(dir / "Sub" / "Deeper");
        dzt::test::writeFileBytes(dir / "Sub" / "Deeper" / "file.dat", "12345");
    }
    dzt::test::TempDir dir;
    std::u16string root() const { return dzt::fromUtf8(dir.path().string()); }
};

} // namespace

TEST(WildcardMatchTest, MatchesAsWindowsDoes)
{
    for (const auto& row : kMatches) {
        SCOPED_TRACE(dzt::toUtf8(row.pattern) + " / " + dzt::toUtf8(row.name));
        EXPECT_EQ(dzt::sys::wildcardMatch(row.pattern, row.name), row.match);
    }
}

TEST_F(FileFindTest, ListsMatchesInNameOrderWithoutRegardToCase)
{
    auto found = dzt::sys::findEntries(root() + u"\\TEXTE_??.txt");
    EXPECT_EQ(names(found), (std::vector<std::u16string> { u"texte_DE.txt", u"Texte_fr.TXT" }));
    auto all = dzt::sys::findEntries(root() + u"/*");
    // Sorting ignores case: texte_DE.txt stands before Texte_fr.TXT, though by character codes t
    // (74) comes after T (54). Texte.txt comes first of the three because "." (2E) is below "_"
    // (5F). The indexes used below rely on this order.
    EXPECT_EQ(names(all),
        (std::vector<std::u16string> {
            u".", u"..", u".hidden", u"Sub", u"Texte.txt", u"texte_DE.txt", u"Texte_fr.TXT" }));
    EXPECT_TRUE(all[3].attributes & FILE_ATTRIBUTE_DIRECTORY);
    // The attribute comes from the leading dot of .hidden.
    EXPECT_TRUE(all[2].attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(all[6].size, 3u);
}

TEST_F(FileFindTest, FolderPartIsFoundWhateverItsCase)
{
    auto found = dzt::sys::findEntries(root() + u"\\sub\\DEEPER\\*.DAT");
    ASSERT_EQ(names(found), std::vector<std::u16string> { u"file.dat" });
    EXPECT_EQ(found[0].size, 5u);
    EXPECT_NE(GetFileAttributes((root() + u"\\SUB\\deeper").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributes((root() + u"\\SUB\\deeper\\FILE.dat").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // A missing entry gives INVALID_FILE_ATTRIBUTES, which has every bit set, so the whole value
    // is compared and not the directory bit.
    EXPECT_EQ(GetFileAttributes((root() + u"\\SUB\\missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileFindTest, FindFirstAndNextWalkEveryMatchOnce)
{
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile((root() + u"\\*.txt").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // FindFirstFile has already filled data with the first match; starting the list without it
    // would lose Texte.txt.
    std::vector<std::u16string> seen { data.cFileName };
    while (FindNextFile(h, &data))
        seen.push_back(data.cFileName);
    // FALSE from FindNextFile can mean the end or a failure, and the last error tells which. It is
    // read before another call can change it.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_EQ(seen, (std::vector<std::u16string> { u"Texte.txt", u"texte_DE.txt", u"Texte_fr.TXT" }));
    EXPECT_TRUE(FindClose(h));
    // A closed search is no search any more.
    EXPECT_FALSE(FindNextFile(h, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(h));
}

TEST_F(FileFindTest, FindFirstTellsMissingFolderFromNoMatch)
{
    WIN32_FIND_DATA data;
    // The folder exists here and nothing in it matches, which is a file not found. In the second
    // search the folder itself is missing, which is a path not found.
    EXPECT_EQ(FindFirstFile((root() + u"\\*.xyz").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFile((root() + u"\\nowhere\\*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(FindFirstFile(nullptr, &data), INVALID_HANDLE_VALUE);
}

TEST_F(FileFindTest, CFileFindAnswersFalseOnTheLastEntry)
{
    CFileFind ff;
    ASSERT_TRUE(ff.FindFile((root() + u"\\Sub\\*.*").c_str()));
    std::vector<std::u16string> seen;
    BOOL more = TRUE;
    while (more) {
        // Loads an entry and answers whether another one follows. For the three entries here the
        // answers are TRUE, TRUE, FALSE, so the entry has to be read in the same pass even after
        // FALSE.
        more = ff.FindNextFile();
        seen.push_back(ff.GetFileName().str());
        if (ff.GetFileName() == u"Deeper") {
            EXPECT_TRUE(ff.IsDirectory());
            EXPECT_FALSE(ff.IsDots());
            EXPECT_EQ(ff.GetFilePath(), root() + u"\\Sub\\Deeper");
            EXPECT_EQ(ff.GetRoot(), root() + u"\\Sub\\");
        } else {
            EXPECT_TRUE(ff.IsDots());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::u16string> { u".", u"..", u"Deeper" }));
    EXPECT_FALSE(ff.FindNextFile());
    EXPECT_FALSE(ff.FindFile((root() + u"\\none*").c_str()));
    // The failed search leaves no entry behind; the name is empty and not the Deeper of the search
    // before.
    EXPECT_TRUE(ff.GetFileName().IsEmpty());
}

TEST_F(FileFindTest, FileTitleDropsTheExtension)
{
    CFileFind ff;
    ASSERT_TRUE(ff.FindFile((root() + u"\\texte_de.TXT").c_str()));
    // The single match is loaded although the answer is FALSE, and its name has the spelling on
    // disk, not that of the pattern.
    EXPECT_FALSE(ff.FindNextFile());
    EXPECT_EQ(ff.GetFileName(), u"texte_DE.txt");
    EXPECT_EQ(ff.GetFileTitle(), u"texte_DE");
    EXPECT_EQ(ff.GetLength(), 2u);
}
