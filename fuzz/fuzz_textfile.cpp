// Fuzzes the text-file readers: the bytes are stored as a file and read as
// one text and as lines, plain and scrambled, in the code page the first
// byte chooses. The lines joined again must give the text up to its first
// NUL without its line ends, and both must survive being written back.

#include "base/text/dorStrUtil.h"
#include "tests/testkit/FuzzSupport.h"
#include "platform/core/Utf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using dzt::test::fuzzCheck;

const std::filesystem::path& folder()
{
    static const std::filesystem::path dir = dzt::test::fuzzFolder("text");
    return dir;
}

std::u16string withoutLineEnds(std::u16string_view s)
{
    std::u16string out;
    for (char16_t c : s)
        if (c != u'\r' && c != u'\n')
            out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int codePages[] = { -1, 3331, 3332, 65001, 1252, 1250, 932, 4711 };
    const int codePage = codePages[data[0] & 7];
    const bool scrambled = data[0] & 0x80;
    auto file = folder() / "Text.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    std::u16string path = dzt::fromUtf8(file.string());

    (void)dorStrUtil::hasByteOrderMark(path.c_str(), scrambled);
    CString text;
    bool readText = dorStrUtil::readStringBufferFromFile(text, path.c_str(), codePage, scrambled);
    CStringList lines;
    bool readLines = dorStrUtil::readStringListFromFile(lines, path.c_str(), codePage, scrambled);
    fuzzCheck(readText == readLines);
    TCHAR* buffer = nullptr;
    bool readBuffer = dorStrUtil::readFileToBuffer(&buffer, path.c_str(), codePage, scrambled);
    fuzzCheck(readBuffer == readText);
    auto tried = dzt::text::tryReadTextFile(path.c_str(), codePage, scrambled);
    fuzzCheck(tried.isError() != readText);
    if (buffer) {
        fuzzCheck(std::u16string_view(buffer) == text.view());
        delete[] buffer;
    }
    if (!readText)
        return 0;
    std::u16string joined;
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        joined += lines.GetNext(pos).view();
    fuzzCheck(joined == withoutLineEnds(text.view()));

    // Written back as UTF-16 with its mark, the lines and the text read again as they were.
    auto copy = folder() / "Copy.txt";
    std::u16string copyPath = dzt::fromUtf8(copy.string());
    fuzzCheck(dorStrUtil::writeStringListToFile(lines, copyPath.c_str(), -1));
    CStringList again;
    fuzzCheck(dorStrUtil::readStringListFromFile(again, copyPath.c_str(), codePage, false));
    fuzzCheck(again.GetCount() == lines.GetCount());
    for (POSITION a = lines.GetHeadPosition(), b = again.GetHeadPosition(); a && b;)
        fuzzCheck(lines.GetNext(a) == again.GetNext(b));
    fuzzCheck(dorStrUtil::writeStringBufferToFile(text, copyPath.c_str(), true, -1, scrambled));
    CString textAgain;
    fuzzCheck(dorStrUtil::readStringBufferFromFile(textAgain, copyPath.c_str(), codePage, scrambled));
    fuzzCheck(textAgain == text);
    return 0;
}
