// Reading whole text files: the library's readers against a plain read of the same bytes,
// for each form a text file can take (about 10 MB each).

#include "base/text/dorStrUtil.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// 10 × 1,048,576 = 10,485,760 bytes, the size each generated file aims at.
constexpr size_t kFileBytes = 10u << 20;

// The values index kFormNames and Fixture::m_paths and serve as the benchmark argument, so a new
// form goes before FormCount and needs a name at the same position and a case in encodeForm.
enum Form { Utf16Le, Utf16Be, Utf8, Cp1252, FormCount };
const char* const kFormNames[] = { "utf16le-mark", "utf16be-mark", "utf8-mark", "cp1252" };

// Puts the form's byte order mark in front of the encoded text; code page 1252 has no mark and
// takes the default branch. The result of encode is dereferenced unchecked, so the text must be
// encodable in all forms.
std::string encodeForm(const std::u16string& text, Form form)
{
    switch (form) {
    case Utf16Le:
        return "\xFF\xFE" + *dzt::sys::encode(text, dzt::sys::CP_UTF16LE);
    case Utf16Be:
        return "\xFE\xFF" + *dzt::sys::encode(text, dzt::sys::CP_UTF16BE);
    case Utf8:
        return "\xEF\xBB\xBF" + *dzt::sys::encode(text, dzt::sys::CP_UTF8);
    default:
        return *dzt::sys::encode(text, 1252);
    }
}

// A folder of one file per form, made once and removed at exit.
class Fixture {
public:
    // The process id in the folder name keeps two runs at the same time from writing to or
    // deleting each other's files.
    Fixture()
    {
        m_dir = fs::temp_directory_path() / ("dzt-bench-text-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // Table lines as support files hold them: fields, numbers with decimal commas, umlauts.
        const std::u16string line = u";Wärmebedarf;1234,5 W;Heizkörper Größe 22/600/1000;Preis 99,90 €\r\n";
        for (int f = 0; f < FormCount; ++f) {
            // Every line has the same length, so the count of lines sets the size.
            size_t perLine = encodeForm(u"Raum 0" + line, static_cast<Form>(f)).size();
            std::u16string text;
            // The division rounds down, so one line is added. In code page 1252 a line takes 72
            // bytes, which gives 145,636 lines or 10,485,792 bytes. In UTF-16 perLine is 146
            // because it includes the mark, while a line adds 144, so that file ends slightly
            // below the target.
            for (size_t n = 0; n < kFileBytes / perLine + 1; ++n) {
                text += u"Raum ";
                // One digit that cycles from 0 to 9 varies the lines without changing their
                // length, which the line count above depends on.
                text += static_cast<char16_t>(u'0' + n % 10);
                text += line;
            }
            std::string bytes = encodeForm(text, static_cast<Form>(f));
            m_paths[f] = m_dir / (std::string(kFormNames[f]) + ".txt");
            // Without its file a form has nothing to measure, so the run ends here. abort runs no
            // destructors, so the folder stays behind in that case.
            if (!dzt::sys::writeFileAtomic(m_paths[f], bytes))
                std::abort();
        }
    }
    ~Fixture()
    {
        std::error_code ec;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        fs::remove_all(m_dir, ec);
    }
    const fs::path& path(int form) const { return m_paths[form]; }

private:
    fs::path m_dir;
    fs::path m_paths[FormCount];
};

// The files are written at the first call, which the benchmarks make before their timed loop, and
// removed when the static is destroyed at normal exit.
const Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The baseline: the bytes are read but not decoded, so the distance to the two readers below is
// the cost of decoding and of building their results.
void BM_PlainRead(benchmark::State& state)
{
    const fs::path& p = fixture().path(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = dzt::sys::readWholeFile(p);
        bytes = r.bytes.size();
        benchmark::DoNotOptimize(r.bytes.data());
    }
    state.SetLabel(kFormNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ReadStringBufferFromFile(benchmark::State& state)
{
    const fs::path& p = fixture().path(static_cast<int>(state.range(0)));
    std::u16string wide = dzt::sys::fromFsPath(p);
    // Throughput counts the bytes on disk including the mark, not the decoded characters, so the
    // rates compare directly with BM_PlainRead.
    size_t bytes = fs::file_size(p);
    for (auto _ : state) {
        CString text;
        if (!dorStrUtil::readStringBufferFromFile(text, wide.c_str(), -1, false))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(text.GetString());
    }
    state.SetLabel(kFormNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ReadStringListFromFile(benchmark::State& state)
{
    const fs::path& p = fixture().path(static_cast<int>(state.range(0)));
    std::u16string wide = dzt::sys::fromFsPath(p);
    size_t bytes = fs::file_size(p);
    INT_PTR lines = 0;
    for (auto _ : state) {
        // The list is built and destroyed inside the loop, so freeing its lines is part of the
        // measured time.
        CStringList list;
        if (!dorStrUtil::readStringListFromFile(list, wide.c_str(), -1, false))
            state.SkipWithError("read failed");
        lines = list.GetCount();
    }
    state.SetLabel(kFormNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // The line count makes a reader that splits differently visible: the code page 1252 file, for
    // example, was written with 145,636 line ends.
    state.counters["lines"] = static_cast<double>(lines);
}

} // namespace

// DenseRange includes both ends, so the arguments run from 0 to 3, one for each form.
BENCHMARK(BM_PlainRead)->DenseRange(0, FormCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStringBufferFromFile)->DenseRange(0, FormCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStringListFromFile)->DenseRange(0, FormCount - 1)->Unit(benchmark::kMillisecond);
