// Memory, file and clipboard forms of ProNode trees.

#include "model/pronode/ProNodeFiles.h"

#include "base/text/Scramble.h"
#include "model/pronode/AttValueCodec.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/Path.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/AllocationFaults.h"
#include "tests/testkit/ErrorOrMatchers.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fcntl.h>
#include <memory>
#include <vector>

using dzt::win::MessageBoxScript;

namespace {

std::unique_ptr<CProNodeBase> sampleTree()
{
    auto root = std::make_unique<CProNodeBase>(u"ZTPROJEKT8");
    root->addAttribute(u"VERSION", u"11:");
    CProNodeBase* raum = root->addChild(u"RAUM");
    raum->addAttribute(u"Name", u"K\u00FCche \u20AC \U0001F600:");
    raum->addChild(u"FENSTER")->addAttribute(u"B", u"1.2:");
    return root;
}

std::u16string textAt(const CProNodeBase& n, int depth)
{
    std::u16string s(n.getTextLength(depth), 0);
    n.writeText(s.data(), depth);
    return s;
}

std::u16string path16(const std::filesystem::path& p)
{
    return dzt::fromUtf8(p.string());
}

} // namespace

TEST(ProNodeFilesTest, MemoryFormIsTheTextAndItsNul)
{
    auto tree = sampleTree();
    LPTSTR text = nullptr;
    ASSERT_TRUE(tree->toText(&text, false, true));
    std::unique_ptr<char16_t[]> owned(text);
    EXPECT_EQ(std::u16string(text), textAt(*tree, 0));
    ASSERT_TRUE(tree->toText(&text, true, false));
    owned.reset(text);
    EXPECT_EQ(std::u16string(text), textAt(*tree, -1));
}

TEST(ProNodeFilesTest, PlainFileIsMarkUtf8AndNul)
{
    dzt::test::TempDir dir;
    auto tree = sampleTree();
    auto file = dir / "p.pro";
    ASSERT_TRUE(tree->saveFile(path16(file).c_str()));
    std::string bytes = dzt::test::readFileBytes(file);
    std::string expected = "\xEF\xBB\xBF" + dzt::toUtf8(textAt(*tree, -1)) + std::string(1, '\0');
    EXPECT_EQ(bytes, expected);
    std::unique_ptr<CProNodeBase> back(readProNodeFile(path16(file).c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(textAt(*back, 0), textAt(*tree, 0));

    // Indented on request.
    ASSERT_TRUE(tree->saveFile(path16(file).c_str(), false, true));
    EXPECT_EQ(dzt::test::readFileBytes(file).substr(3, 16), "[ZTPROJEKT8]\r\n\tV");
}

TEST(ProNodeFilesTest, ScrambledFileNeedsTheFlag)
{
    dzt::test::TempDir dir;
    auto tree = sampleTree();
    auto file = dir / "s.pro";
    ASSERT_TRUE(tree->saveFile(path16(file).c_str(), true));
    std::string bytes = dzt::test::readFileBytes(file);
    std::string plain = dzt::proNodeFileBytes(*tree);
    ASSERT_EQ(bytes.size(), plain.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(plain[i] + kScrambleAmount));
    std::unique_ptr<CProNodeBase> back(readProNodeFile(path16(file).c_str(), true));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(textAt(*back, -1), textAt(*tree, -1));
    EXPECT_TRUE(MessageBoxScript::instance().calls().empty());

    std::unique_ptr<CProNodeBase> wrong(readProNodeFile(path16(file).c_str(), false));
    EXPECT_EQ(wrong, nullptr);
    EXPECT_EQ(MessageBoxScript::instance().calls().size(), 1u);
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    const char16_t* text;
};

TEST(ProNodeFilesTest, ReaderDecodesByMark)
{
    const DecodeCase cases[] = {
        { "utf16le", std::string("\xFF\xFE[\0A\0]\0\xE4\0", 10), u"[A]\u00E4" },
        { "utf16le odd byte", std::string("\xFF\xFE[\0A\0]", 7), u"[A" },
        { "utf8", "\xEF\xBB\xBF[\xC3\xA4]\xE2\x82\xAC\xF0\x9F\x98\x80", u"[\u00E4]\u20AC\U0001F600" },
        { "utf8 any third byte", "\xEF\xBBX[A]", u"[A]" },
        { "utf8 invalid bytes as latin-1", "\xEF\xBB\xBF\xC3(\xFF\xE2\x82", u"\u00C3(\u00FF\u00E2\u0082" },
        { "utf8 overlong and surrogate", "\xEF\xBB\xBF\xC0\xAF\xED\xA0\x80", u"\u00C0\u00AF\u00ED\u00A0\u0080" },
        { "cp1252", "[K\xFC\x80]", u"[K\u00FC\u20AC]" },
        { "one byte", "[", u"[" },
        { "empty", "", u"" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dzt::decodeProNodeBytes(row.bytes), row.text);
    }
    // Scrambled: the first two bytes are taken as they are when they are the plain mark.
    std::string utf16 = std::string("\xFF\xFE[\0A\0", 6);
    std::string scrambled = utf16;
    scrambleBytes(scrambled);
    EXPECT_EQ(dzt::decodeProNodeBytes(scrambled, true), u"[A");
}

TEST(ProNodeFilesTest, TextBeyondU07FFIsWrittenWhole)
{
    CProNodeBase n(u"N");
    std::u16string value;
    for (int i = 0; i < 5000; ++i)
        value += (i % 3 == 0) ? u"\u4E2D" : (i % 3 == 1 ? u"\U0001F600" : u"\u00E4");
    n.addAttribute(u"V", value);
    std::string bytes = dzt::proNodeFileBytes(n);
    std::unique_ptr<CProNodeBase> back(dzt::readProNodeBytes(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->findAttribute(u"V")->getValue(), value);
}

// The readers answer none (and delete what they read) on the failing errors;
// a wrong end line is a message only.
TEST(ProNodeFilesTest, ReadersAnswerNoneOnFailingErrors)
{
    const char* failing[] = { "", "no node", "[A", "[A]\r\n[B]\r\nk:v\r\n" };
    for (const char* text : failing) {
        SCOPED_TRACE(text);
        MessageBoxScript::instance().clear();
        std::unique_ptr<CProNodeBase> tree(dzt::readProNodeBytes(std::string("\xEF\xBB\xBF") + text));
        EXPECT_EQ(tree, nullptr);
        EXPECT_EQ(MessageBoxScript::instance().calls().size(), 1u);
    }
    MessageBoxScript::instance().clear();
    std::unique_ptr<CProNodeBase> tree(dzt::readProNodeBytes("[A]\r\nk:v\r\n[ENDE_B]"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->findAttribute(u"k")->getValue(), u"v");
    EXPECT_EQ(MessageBoxScript::instance().calls().size(), 1u);
}

TEST(ProNodeFilesTest, FixtureFilesReadAsTheirNamesSay)
{
    struct Fixture {
        const char* name;
        bool tree;
        const char16_t* message;
    };
    const Fixture fixtures[] = {
        { "pronode-valid-utf8.pro", true, nullptr },
        { "pronode-valid-utf16le.pro", true, nullptr },
        { "pronode-valid-cp1252.pro", true, nullptr },
        { "pronode-truncated-body.pro", false, u"Line: 5\nError: Unexpected EOF" },
        { "pronode-wrong-end-line.pro", true, u"Line: 3\nError: Wrong Ending-Node found." },
        { "pronode-not-pronode.pro", false, u"Line: 1\nError: No Beginning Node found" },
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.name);
        MessageBoxScript::instance().clear();
        auto path = dzt::test::dataDir() / f.name;
        std::unique_ptr<CProNodeBase> tree(readProNodeFile(path16(path).c_str()));
        EXPECT_EQ(tree != nullptr, f.tree);
        const auto& calls = MessageBoxScript::instance().calls();
        if (f.message) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].text, f.message);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        if (tree && !f.message) {
            CProNodeBase* raum = tree->findChild(u"RAUM");
            ASSERT_NE(raum, nullptr);
            EXPECT_EQ(raum->findAttribute(u"Name")->getValue(), u"K\u00FCche:");
        }
    }
}

struct FileErrorCase {
    const char* name; // a fixture, or a path below a fresh folder (empty: the folder itself)
    bool fixture;
    const char16_t* message; // the start of the error's message
    int line; // 0: the error has no line
};

const FileErrorCase kFileErrors[] = {
    { "pronode-truncated-body.pro", true, u"Unexpected EOF", 6 },
    { "pronode-not-pronode.pro", true, u"No Beginning Node found", 2 },
    { "missing.pro", false, u"cannot open '", 0 },
    { "", false, u"not a file: '", 0 },
};

// The file reader's error names the file and the line, or says why the file
// could not be read; nothing is shown.
TEST(ProNodeFilesTest, FileErrorsSayWhere)
{
    dzt::test::TempDir dir;
    for (const auto& row : kFileErrors) {
        SCOPED_TRACE(row.name);
        auto path = row.fixture ? dzt::test::dataDir() / row.name : dir / row.name;
        std::u16string given = path16(path);
        auto tree = dzt::tryReadProNodeFile(given.c_str());
        ASSERT_TRUE(tree.isError());
        const dzt::Error& e = tree.error();
        EXPECT_EQ(e.message().view().substr(0, std::u16string_view(row.message).size()), row.message);
        EXPECT_EQ(e.line(), row.line);
        if (row.line > 0) {
            EXPECT_EQ(e.file(), path.string());
            EXPECT_EQ(e.toString(), dzt::fromUtf8(path.string() + ":" + std::to_string(row.line) + ": ") + row.message);
        } else {
            EXPECT_NE(e.message().view().find(given), std::u16string_view::npos);
        }
        EXPECT_TRUE(MessageBoxScript::instance().calls().empty());
    }
}

// Regression: a device was read until memory ran out and a FIFO without a
// writer hung the reader. Only regular files are read, others refused at once.
TEST(ProNodeFilesTest, SpecialFilesAreRefusedAtOnce)
{
    dzt::test::TempDir dir;
    for (const auto& special : dzt::test::makeSpecialFiles(dir)) {
        SCOPED_TRACE(special.what);
        const std::u16string given = path16(special.path);
        auto tree = dzt::tryReadProNodeFile(given.c_str());
        ASSERT_TRUE(tree.isError());
        EXPECT_EQ(tree.error().message().view().find(u"not a file: '" + given + u"': Is a "), 0u);
        EXPECT_EQ(readProNodeFile(given.c_str()), nullptr);
        EXPECT_TRUE(MessageBoxScript::instance().calls().empty());
        // An open file of that kind is refused too (a FIFO opened without waiting for a writer).
        const int fd = ::open(special.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue; // a socket cannot be opened
        std::FILE* file = ::fdopen(fd, "rb");
        ASSERT_NE(file, nullptr);
        auto fromFile = dzt::tryReadProNodeFromFile(file);
        std::fclose(file);
        ASSERT_TRUE(fromFile.isError());
        EXPECT_EQ(fromFile.error().message().view().find(u"cannot read the file: Is a "), 0u);
    }
}

TEST(ProNodeFilesTest, MissingFileAndFailedSaveAnswerFalse)
{
    dzt::test::TempDir dir;
    EXPECT_EQ(readProNodeFile(path16(dir / "missing.pro").c_str()), nullptr);
    EXPECT_TRUE(MessageBoxScript::instance().calls().empty());
    EXPECT_FALSE(sampleTree()->saveFile(path16(dir / "no" / "folder.pro").c_str()));

    // A failed save keeps the old file.
    auto file = dir / "keep.pro";
    dzt::test::writeFileBytes(file, "old");
    dzt::sys::failAtomicWritesForTests(1);
    EXPECT_FALSE(sampleTree()->saveFile(path16(file).c_str()));
    EXPECT_EQ(dzt::test::readFileBytes(file), "old");
}

TEST(ProNodeFilesTest, WriteAndReadThroughOpenFiles)
{
    dzt::test::TempDir dir;
    auto path = dir / "f.pro";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(sampleTree()->writeToFile(out, true, false));
    std::fclose(out);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::unique_ptr<CProNodeBase> back(readProNodeFromFile(in, true));
    std::fclose(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(textAt(*back, -1), textAt(*sampleTree(), -1));
}

TEST(ProNodeFilesTest, ClipboardRoundTripsUnderPronode)
{
    auto tree = sampleTree();
    ASSERT_TRUE(tree->copyToClipboard());
    UINT pronode = RegisterClipboardFormat(u"pronode");
    EXPECT_TRUE(IsClipboardFormatAvailable(pronode));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    std::unique_ptr<CProNodeBase> back(readProNodeClipboard());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(textAt(*back, -1), textAt(*tree, -1));
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
}

// Regression: the text format held code page 1252 bytes, so "\u03A9\u2713\u20AC" came back "??\u20AC".
TEST(ProNodeFilesTest, ClipboardTextFormatCarriesUtf16)
{
    CProNodeBase n(u"N");
    n.addAttribute(u"K", u"\u03A9\u2713\u20AC");
    ASSERT_TRUE(n.copyToClipboard(true, false));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat(u"PRONODE")));
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto mem = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    ASSERT_NE(mem, nullptr);
    const std::u16string expected = u"[N]\r\nK:\u03A9\u2713\u20AC\r\n[ENDE_N]\r\n";
    ASSERT_EQ(GlobalSize(mem), (expected.size() + 1) * sizeof(char16_t));
    const auto* units = static_cast<const char16_t*>(GlobalLock(mem));
    EXPECT_EQ(std::u16string(units), expected);
    GlobalUnlock(mem);
    CloseClipboard();
    std::unique_ptr<CProNodeBase> back(readProNodeClipboard());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->findAttribute(u"K")->getValue(), u"\u03A9\u2713\u20AC");
}

namespace {

void putOnClipboard(UINT format, const void* data, std::size_t bytes)
{
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(mem), data, bytes);
    GlobalUnlock(mem);
    ASSERT_NE(SetClipboardData(format, mem), nullptr);
}

} // namespace

TEST(ProNodeFilesTest, ClipboardPrefersPronodeThenUpronodeThenText)
{
    const char16_t a[] = u"[A]\r\n[ENDE_A]\r\n";
    const char16_t u[] = u"[U]\r\n[ENDE_U]\r\n";
    const char t[] = "[T]\r\n[ENDE_T]\r\n";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    putOnClipboard(CF_TEXT, t, sizeof t);
    putOnClipboard(RegisterClipboardFormat(u"UPRONODE"), u, sizeof u);
    putOnClipboard(RegisterClipboardFormat(u"PRONODE"), a, sizeof a);
    CloseClipboard();
    std::unique_ptr<CProNodeBase> tree(readProNodeClipboard());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getName(), u"A");

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    putOnClipboard(CF_TEXT, t, sizeof t);
    putOnClipboard(RegisterClipboardFormat(u"UPRONODE"), u, sizeof u);
    CloseClipboard();
    tree.reset(readProNodeClipboard());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getName(), u"U");
}

// Regression: data without its NUL is read only up to the end of its block.
TEST(ProNodeFilesTest, ClipboardTextIsBoundedByTheBlock)
{
    const char16_t wide[] = { u'[', u'A', u']', u'\r', u'\n' };
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    putOnClipboard(RegisterClipboardFormat(u"PRONODE"), wide, sizeof wide);
    CloseClipboard();
    EXPECT_EQ(readProNodeClipboard(), nullptr);
    ASSERT_EQ(MessageBoxScript::instance().calls().size(), 1u);
    EXPECT_EQ(MessageBoxScript::instance().calls()[0].text, u"Line: 1\nError: Unexpected EOF");
}

// Regression: a copy that cannot get its memory leaves the clipboard as it was and answers false.
TEST(ProNodeFilesTest, FailedCopyKeepsClipboardAndAnswersFalse)
{
    ASSERT_TRUE(sampleTree()->copyToClipboard());
    dzt::win::failGlobalAllocForTests(1);
    CProNodeBase other(u"OTHER");
    EXPECT_FALSE(other.copyToClipboard());
    std::unique_ptr<CProNodeBase> still(readProNodeClipboard());
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getName(), u"ZTPROJEKT8");

    // An open clipboard held by another window refuses the copy.
    ASSERT_TRUE(OpenClipboard(reinterpret_cast<HWND>(0x10)));
    EXPECT_FALSE(other.copyToClipboard());
    EXPECT_EQ(readProNodeClipboard(), nullptr);
    CloseClipboard();
    std::unique_ptr<CProNodeBase> again(readProNodeClipboard());
    EXPECT_NE(again, nullptr);
}

namespace {

struct Outcome {
    bool tree;
    std::u16string text;
    std::vector<std::u16string> messages;
};

Outcome outcomeOf(CProNodeBase* raw)
{
    std::unique_ptr<CProNodeBase> tree(raw);
    Outcome o { tree != nullptr, tree ? textAt(*tree, 0) : std::u16string(), {} };
    for (const auto& call : MessageBoxScript::instance().calls())
        o.messages.push_back(call.text);
    MessageBoxScript::instance().clear();
    return o;
}

} // namespace

// The reader parses UTF-8 files from their bytes; it gives the tree, lines and
// messages that parsing the decoded text gives, also for ill-formed bytes and
// for an end line that stops inside a character of two UTF-16 units.
TEST(ProNodeFilesTest, Utf8ReaderAgreesWithWideParser)
{
    const char* bodies[] = {
        "[A]\r\nk:v\r\n[ENDE_A]",
        "[A]\r\nk:v\r\n[ENDE_B]",
        "junk\n\n[\xC3\xA4 x]\r\n\xFF:\xC0\xAF\r\n[C]\n[ENDE_C]rest:1\n[ENDE_\xC3\xA4]",
        "[\xC3\x83]\r\n[ENDE_\xC3]", // the same unit from other bytes
        "[P]\r\n[AB]\r\n[ENDE_AB\xF0\x9F\x98\x80]\r\n[ENDE_P]", // wrong end line cut inside a surrogate pair
        "[A]\r\n[B]\r\n[ENDE_B",
        "[A\tB]",
        "no node at all\r\n",
        "[A]\r\n",
    };
    for (const char* body : bodies) {
        for (bool withNul : { false, true }) {
            SCOPED_TRACE(body);
            std::string bytes = std::string("\xEF\xBB\xBF") + body;
            if (withNul)
                bytes += '\0';
            Outcome wide = outcomeOf(parseProNodeText(dzt::decodeProNodeBytes(bytes).c_str()));
            Outcome fast = outcomeOf(dzt::readProNodeBytes(bytes));
            EXPECT_EQ(fast.tree, wide.tree);
            EXPECT_EQ(fast.text, wide.text);
            EXPECT_EQ(fast.messages, wide.messages);
            std::string scrambled = bytes;
            scrambleBytes(scrambled);
            Outcome back = outcomeOf(dzt::readProNodeBytes(scrambled, true));
            EXPECT_EQ(back.text, wide.text);
            EXPECT_EQ(back.messages, wide.messages);
        }
    }
    // With a separator beyond ASCII the wide parser reads the text.
    TCHAR old = attValueSetSeparator(u'\u00A7');
    Outcome section = outcomeOf(dzt::readProNodeBytes("\xEF\xBB\xBF[A]\r\nk\xC2\xA7v\r\n[ENDE_A]"));
    attValueSetSeparator(old);
    EXPECT_TRUE(section.tree);
    EXPECT_EQ(section.text, u"[A]\r\n\tk\u00A7v\r\n[ENDE_A]\r\n"); // written with that separator
}

// Names and values are scanned in blocks: a byte beyond ASCII, a separator
// or a line end at any place of a line of any length, from any start of the
// bytes, reads as the wide parser reads it.
TEST(ProNodeFilesTest, Utf8ReaderAgreesAtEveryPlaceOfALine)
{
    const char* marks[] = { "\xC3\xA9", "\xFF", "\xE2\x82\xAC", ":", "\r", "\n" };
    for (std::size_t lead = 0; lead < 16; lead += 5) {
        for (const char* mark : marks) {
            for (std::size_t length = 1; length < 40; ++length) {
                for (std::size_t at = 0; at < length; ++at) {
                    std::string line(length, 'x');
                    line.insert(at, mark);
                    line.insert(line.size() / 2, ":");
                    std::string bytes = std::string("\xEF\xBB\xBF") + std::string(lead, ' ') + "[A]\r\n" + line
                        + "\r\nk:" + line + "\r\n[ENDE_A]";
                    Outcome wide = outcomeOf(parseProNodeText(dzt::decodeProNodeBytes(bytes).c_str()));
                    Outcome fast = outcomeOf(dzt::readProNodeBytes(bytes));
                    if (fast.text != wide.text || fast.messages != wide.messages) {
                        ADD_FAILURE() << "lead " << lead << ", length " << length << ", at " << at << ": " << line;
                        return;
                    }
                }
            }
        }
    }
}

// Every prefix of a small valid file, cut anywhere (inside a UTF-8 sequence
// too), reads as the wide parser reads its decoded text: none with one
// failing message, or the tree.
TEST(ProNodeFilesTest, EveryPrefixOfAFileFailsCleanly)
{
    const std::string full = dzt::proNodeFileBytes(*sampleTree());
    for (std::size_t n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE(n);
        std::string prefix = full.substr(0, n);
        Outcome wide = outcomeOf(parseProNodeText(dzt::decodeProNodeBytes(prefix).c_str()));
        Outcome fast = outcomeOf(dzt::readProNodeBytes(prefix));
        EXPECT_EQ(fast.tree, wide.tree);
        EXPECT_EQ(fast.text, wide.text);
        EXPECT_EQ(fast.messages, wide.messages);
        if (!fast.tree) {
            ASSERT_FALSE(fast.messages.empty());
            EXPECT_EQ(fast.messages.back().find(u"Wrong Ending-Node"), std::u16string::npos);
        }
    }
}

namespace {

// The line an editor shows at the end of the text.
int lastLine(std::u16string_view text)
{
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++line;
    return line;
}

} // namespace

// Every prefix of a small valid file in each encoding parses or fails at its
// end, with the error on the prefix's last line and as the last message.
TEST(ProNodeFilesTest, EveryPrefixFailsAtItsLastLine)
{
    CProNodeBase tree(u"ZTPROJEKT8");
    tree.addAttribute(u"VERSION", u"11:");
    tree.addChild(u"RAUM")->addAttribute(u"Name", u"K\u00FCche:");
    const std::u16string text = textAt(tree, -1);
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : text)
        utf16 += { static_cast<char>(c & 0xFF), static_cast<char>(c >> 8) };
    const std::string forms[] = { dzt::proNodeFileBytes(tree), utf16, *dzt::sys::encode(text, 1252) };
    for (const std::string& full : forms) {
        for (std::size_t n = 0; n <= full.size(); ++n) {
            SCOPED_TRACE(n);
            std::string prefix = full.substr(0, n);
            std::vector<dzt::ProNodeMessage> messages;
            auto read = dzt::tryReadProNodeBytes(prefix, false, &messages);
            if (!read.isError()) {
                ASSERT_NE(read.value(), nullptr);
                continue;
            }
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(read.error().message(), messages.back().what);
            EXPECT_EQ(read.error().line(), messages.back().line);
            EXPECT_EQ(read.error().line(), lastLine(dzt::decodeProNodeBytes(prefix)));
        }
    }
    EXPECT_TRUE(MessageBoxScript::instance().calls().empty());
}

struct ClipboardErrorCase {
    const char* what;
    void (*setUp)();
    const char16_t* message;
    int line;
};

const ClipboardErrorCase kClipboardErrors[] = {
    { "empty", [] {}, u"the clipboard holds no ProNode text", 0 },
    { "open elsewhere", [] { OpenClipboard(reinterpret_cast<HWND>(0x10)); }, u"the clipboard cannot be opened", 0 },
    { "text without end",
        [] {
            const char16_t text[] = u"[A]\r\nk:v\r\n";
            ASSERT_TRUE(OpenClipboard(nullptr));
            putOnClipboard(RegisterClipboardFormat(u"UPRONODE"), text, sizeof text);
            CloseClipboard();
        },
        u"Unexpected EOF", 3 },
    { "text format read as UTF-16",
        [] {
            const char16_t text[] = u"[\u03A9]\r\n[\u2713";
            ASSERT_TRUE(OpenClipboard(nullptr));
            putOnClipboard(CF_TEXT, text, sizeof text);
            CloseClipboard();
        },
        u"Node without Ending-bracket found", 2 },
};

TEST(ProNodeFilesTest, ClipboardErrorsSayWhy)
{
    for (const auto& row : kClipboardErrors) {
        SCOPED_TRACE(row.what);
        dzt::win::Clipboard::resetForTests();
        row.setUp();
        auto tree = dzt::tryReadProNodeClipboard();
        ASSERT_TRUE(tree.isError());
        EXPECT_EQ(tree.error().message(), row.message);
        EXPECT_EQ(tree.error().line(), row.line);
        EXPECT_TRUE(MessageBoxScript::instance().calls().empty());
        CloseClipboard();
    }
}

TEST(ProNodeFilesTest, StoredPathsWithBackslashesAndOtherCaseAreFound)
{
    dzt::test::TempDir dir;
    std::filesystem::create_directory(dir / "Projekte");
    ASSERT_TRUE(sampleTree()->saveFile((path16(dir.path()) + u"\\projekte\\Haus.pro").c_str()));
    EXPECT_TRUE(std::filesystem::exists(dir / "Projekte" / "Haus.pro"));
    std::unique_ptr<CProNodeBase> back(readProNodeFile((path16(dir.path()) + u"\\PROJEKTE\\haus.PRO").c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), u"ZTPROJEKT8");
}

namespace {

using TreeOrError = dzt::ErrorOr<std::unique_ptr<CProNodeBase>>;

struct OutOfMemoryCase {
    const char* what;
    const char* file; // a fixture, or the scrambled file the test writes
    // The path and the open file (of the scrambled file) are made before any allocation fails.
    std::function<TreeOrError(LPCTSTR path, std::FILE* file)> read;
    const char* names; // what the error names besides running out of memory
};

// A value too long for the shared chunks takes a block of its own on every read.
const std::u16string kLongValueText = u"[A]\r\nk:" + std::u16string(40000, u'v') + u"\r\n[B]\r\n[ENDE_B]\r\n[ENDE_A]\r\n";

TreeOrError readFile(LPCTSTR path, std::FILE*)
{
    return dzt::tryReadProNodeFile(path);
}

TreeOrError readOpenFile(LPCTSTR, std::FILE* file)
{
    std::rewind(file);
    return dzt::tryReadProNodeFromFile(file, true);
}

const OutOfMemoryCase kOutOfMemory[] = {
    { "UTF-8 file", "pronode-valid-utf8.pro", readFile, "pronode-valid-utf8.pro" },
    { "UTF-16 file", "pronode-valid-utf16le.pro", readFile, "pronode-valid-utf16le.pro" },
    { "code page 1252 file", "pronode-valid-cp1252.pro", readFile, "pronode-valid-cp1252.pro" },
    { "scrambled file", nullptr, [](LPCTSTR p, std::FILE*) { return dzt::tryReadProNodeFile(p, true); },
        "scrambled.pro" },
    { "open file", nullptr, readOpenFile, "the file" },
    { "text", nullptr, [](LPCTSTR, std::FILE*) { return dzt::tryParseProNodeText(kLongValueText.c_str()); },
        "the ProNode text" },
    { "clipboard", nullptr, [](LPCTSTR, std::FILE*) { return dzt::tryReadProNodeClipboard(); }, "the clipboard" },
};

} // namespace

// Regression: running out of memory while reading a file aborted the process.
// Whichever allocation fails, the readers answer that memory ran out, naming
// what they read, and give back all they took.
TEST(ProNodeFilesTest, OutOfMemoryIsAnErrorAtEveryAllocation)
{
    if (!dzt::test::kAllocationFaults)
        GTEST_SKIP() << "the sanitizers' run-time keeps its own operator new";
    dzt::test::TempDir dir;
    const std::u16string scrambled = path16(dir / "scrambled.pro");
    ASSERT_TRUE(sampleTree()->saveFile(scrambled.c_str(), true));
    ASSERT_TRUE(sampleTree()->copyToClipboard());
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen((dir / "scrambled.pro").c_str(), "rb"), std::fclose);
    ASSERT_NE(file, nullptr);
    for (const auto& row : kOutOfMemory) {
        SCOPED_TRACE(row.what);
        const std::u16string path = row.file ? path16(dzt::test::dataDir() / row.file) : scrambled;
        ASSERT_THAT(row.read(path.c_str(), file.get()), dzt::test::HasValue()); // fills the caches a read keeps
        std::size_t failures = 0;
        const std::size_t made = dzt::test::everyAllocationFailing(
            [&] { return row.read(path.c_str(), file.get()); },
            [&](const TreeOrError& tree, bool failed) {
                if (!failed) {
                    EXPECT_THAT(tree, dzt::test::HasValue());
                    return;
                }
                ++failures;
                ASSERT_TRUE(tree.isError());
                const std::string message = dzt::test::describeError(tree.error());
                EXPECT_NE(message.find("out of memory"), std::string::npos) << message;
                EXPECT_NE(message.find(row.names), std::string::npos) << message;
            });
        EXPECT_GT(made, 0u);
        EXPECT_EQ(failures, made);
        EXPECT_TRUE(MessageBoxScript::instance().calls().empty());
    }
    // The wrappers answer none.
    dzt::test::everyAllocationFailing(
        [&] { return std::unique_ptr<CProNodeBase>(readProNodeFile(scrambled.c_str(), true)); },
        [&](const std::unique_ptr<CProNodeBase>& tree, bool failed) { EXPECT_EQ(tree == nullptr, failed); });
}

// Regression: a file whose name is not UTF-8 could be neither read nor
// written. Names carry their bytes as U+DC80-U+DCFF through the UTF-16 path.
TEST(ProNodeFilesTest, FilesWhoseNamesAreNotUtf8AreReadAndWritten)
{
    dzt::test::TempDir dir;
    for (const std::string name : { "a\xFF.pro", "Gr\xF6\xDF" "e.pro", "x\xC3.pro" }) {
        SCOPED_TRACE(name);
        const std::u16string path = dzt::sys::fromFsPath(dir.path() / name);
        ASSERT_TRUE(sampleTree()->saveFile(path.c_str()));
        ASSERT_TRUE(std::filesystem::exists(dir.path() / name));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
        std::unique_ptr<CProNodeBase> back(readProNodeFile(path.c_str()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(textAt(*back, -1), textAt(*sampleTree(), -1));
        std::filesystem::remove(dir.path() / name);
    }
}
