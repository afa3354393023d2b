// Stand-in of the material and article library of the product family: its
// start-up exports and the calls the library makes by ordinal, over the one
// table "Baustoffe" read from "Baustoffe.txt" beside the library. Article
// handles are the line numbers of the table from 1; handle 0 is no article.
// The language calls are written to the debug output, as the start-up calls are.

#define DZT_SIBLING_NAME u"dorMat100x32"
#include "siblings/common/SiblingStartup.h"

#include "platform/module/ModuleTable.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int kTable = 1;

struct Article {
    std::u16string reference;
    std::u16string library;
    std::u16string group;
    std::u16string name;
    std::array<double, 4> numbers {}; // moist conductivity, conductivity, density, heat capacity
    std::u16string hatch;
};

std::vector<std::u16string> g_languages;

std::vector<std::u16string> splitTabs(const std::string& line)
{
    std::vector<std::u16string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(dzt::fromUtf8(field));
    return fields;
}

double number(const std::u16string& text)
{
    return std::strtod(dzt::toUtf8(text).c_str(), nullptr);
}

// The table, read once from beside this library; lines that do not have every field are left out.
const std::vector<Article>& articles()
{
    static const std::vector<Article> table = [] {
        std::vector<Article> out;
        Dl_info info {};
        if (!dladdr(reinterpret_cast<void*>(&articles), &info) || !info.dli_fname)
            return out;
        std::ifstream file(std::filesystem::path(info.dli_fname).parent_path() / "Baustoffe.txt");
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            const auto f = splitTabs(line);
            if (f.size() < 9)
                continue;
            Article a { f[0], f[1], f[2], f[3], { number(f[4]), number(f[5]), number(f[6]), number(f[7]) }, f[8] };
            out.push_back(std::move(a));
        }
        return out;
    }();
    return table;
}

const Article* article(int handle)
{
    const auto& table = articles();
    if (handle < 1 || static_cast<std::size_t>(handle) > table.size())
        return nullptr;
    return &table[static_cast<std::size_t>(handle) - 1];
}

// Copies the text into the caller's buffer of that many units, ended by 0; answers its length.
int copyText(char16_t* out, int capacity, const std::u16string& text)
{
    if (!out || capacity <= 0)
        return 0;
    const int n = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1)));
    std::copy(text.begin(), text.begin() + n, out);
    out[n] = 0;
    return n;
}

int findArticle(const std::u16string& text, bool withPathOnly)
{
    const auto& table = articles();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Article& a = table[i];
        if (a.group + u"\\" + a.name == text || (!withPathOnly && a.name == text))
            return static_cast<int>(i + 1);
    }
    return 0;
}

} // namespace

extern "C" {

#define DZT_EXPORT __attribute__((visibility("default")))

DZT_EXPORT int dorMatOpenTable(int* table, int, const char16_t* name)
{
    if (!table)
        return -1;
    *table = 0;
    if (!name || std::u16string_view(name) != u"Baustoffe" || articles().empty())
        return -1;
    *table = kTable;
    return 0;
}

DZT_EXPORT int dorMatFirstPosition(int table)
{
    return table == kTable && !articles().empty() ? 1 : 0;
}

DZT_EXPORT int dorMatNextArticle(int table, int* position)
{
    if (table != kTable || !position || !article(*position))
        return 0;
    const int handle = *position;
    *position = article(handle + 1) ? handle + 1 : 0;
    return handle;
}

DZT_EXPORT int dorMatReferenceText(int handle, char16_t* out, int capacity)
{
    const Article* a = article(handle);
    return copyText(out, capacity, a ? a->reference : std::u16string());
}

DZT_EXPORT int dorMatNumericField(double* out, int table, int handle, int, int field)
{
    const Article* a = article(handle);
    if (!out || table != kTable || !a || field < 0 || field > 3)
        return -1;
    *out = a->numbers[static_cast<std::size_t>(field)];
    return 0;
}

DZT_EXPORT int dorMatTextField(char16_t* out, int capacity, int table, int handle, int, int field)
{
    const Article* a = article(handle);
    return copyText(out, capacity, a && table == kTable && field == 4 ? a->hatch : std::u16string());
}

DZT_EXPORT int dorMatArticleByReference(const char16_t* reference)
{
    if (!reference)
        return 0;
    const std::u16string_view wanted(reference);
    const auto& table = articles();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Article& a = table[i];
        if (a.reference == wanted || a.library + u"\\" + a.reference == wanted)
            return static_cast<int>(i + 1);
    }
    return 0;
}

// A material reference's entries are article handles; the material's wins over the library's.
DZT_EXPORT int dorMatArticleByMaterialRef(int* out, const void* library, const void* material, int, int)
{
    if (!out)
        return -1;
    const int m = static_cast<int>(reinterpret_cast<std::intptr_t>(material));
    const int l = static_cast<int>(reinterpret_cast<std::intptr_t>(library));
    *out = article(m) ? m : article(l) ? l : 0;
    return *out ? 0 : -1;
}

DZT_EXPORT int dorMatDisplayText(char16_t* out, int capacity, int handle)
{
    const Article* a = article(handle);
    return copyText(out, capacity, a ? a->name : std::u16string());
}

DZT_EXPORT int dorMatLibraryName(char16_t* out, int capacity, int handle)
{
    const Article* a = article(handle);
    return copyText(out, capacity, a ? a->library : std::u16string());
}

DZT_EXPORT void dorMatPushLanguage(const char16_t* code)
{
    g_languages.push_back(code ? code : u"");
    logCall(u"pushLanguage", textOrNull(code));
}

DZT_EXPORT void dorMatPopLanguage()
{
    if (!g_languages.empty())
        g_languages.pop_back();
    logCall(u"popLanguage", u"");
}

DZT_EXPORT int dorMatGroupPath(int handle, char16_t* out, int capacity)
{
    const Article* a = article(handle);
    return copyText(out, capacity, a ? a->group : std::u16string());
}

DZT_EXPORT int dorMatFindByName(const char16_t* name)
{
    return name ? findArticle(name, false) : 0;
}

DZT_EXPORT int dorMatFindByPath(const char16_t* path)
{
    return path ? findArticle(path, true) : 0;
}

// Read by the module table when the library is loaded. Protected: the library's own
// table of the same name, loaded first, must not take its place here.
__attribute__((visibility("protected"))) extern const dzt::module::OrdinalExport DztOrdinalExports[];
const dzt::module::OrdinalExport DztOrdinalExports[] = {
    { 3, "dorMatOpenTable" },
    { 8, "dorMatNextArticle" },
    { 9, "dorMatFirstPosition" },
    { 10, "dorMatTextField" },
    { 12, "dorMatNumericField" },
    { 14, "dorMatDisplayText" },
    { 30, "dorMatArticleByMaterialRef" },
    { 60, "dorMatReferenceText" },
    { 61, "dorMatArticleByReference" },
    { 120, "dorMatLibraryName" },
    { 181, "dorMatPushLanguage" },
    { 182, "dorMatPopLanguage" },
    { 0, nullptr },
};

} // extern "C"
