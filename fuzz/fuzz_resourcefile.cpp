// Fuzzes the resource-module reader and the language module's "TEXTE"
// dictionary reader. Every byte a parsed entry points at is touched, so a
// read past the file shows under the sanitizers; the parsed strings and
// resources written again must read back the same. Every bitmap, icon and
// cursor of a module is decoded, its groups' images too: a decoded picture has
// the size its header tells, and an opaque bitmap written again decodes to the
// same pixels. Every RT_DIALOG resource is read as a dialog template, which
// written again must read back the same; every RT_MENU resource is read as a
// menu template. The first byte chooses between a resource module, a bare
// "TEXTE" resource (0x80) and an icon, cursor or BMP file (0x40).

#include "base/locale/CTranslationDictionary.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/gdi/Dib.h"
#include "platform/module/ResourceFile.h"
#include "platform/win/Menus.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using dzt::module::ResourceEntry;
using dzt::module::ResourceFile;
using dzt::module::ResourceKey;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

volatile unsigned g_sink;

void touch(const char* p, std::size_t n)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += static_cast<unsigned char>(p[i]);
    g_sink = sum;
}

void loadDictionary(std::string_view bytes, int codePage)
{
    CTranslationDictionary dictionary;
    std::size_t stored = dictionary.loadTexte(bytes, codePage, "fuzz");
    check(dictionary.size() <= stored);
    // A second load on top replaces, never adds twice.
    std::size_t size = dictionary.size();
    dictionary.loadTexte(bytes, codePage, "fuzz");
    check(dictionary.size() == size);
}

bool samePixels(const dzt::gdi::Surface& a, const dzt::gdi::Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

void readTemplate(std::string_view bytes)
{
    auto read = dzt::controls::tryReadDialogTemplate(bytes, "fuzz");
    if (read.isError()) {
        check(read.error().offset() >= 0 && read.error().offset() <= static_cast<std::int64_t>(bytes.size()));
        return;
    }
    const std::string again = dzt::controls::writeDialogTemplate(read.value());
    auto reread = dzt::controls::tryReadDialogTemplate(again, "fuzz again");
    check(!reread.isError() && reread.value() == read.value());
}

// A menu template becomes a menu with at least one item, or an error at an offset within it.
void readMenu(std::string_view bytes)
{
    auto menu = dzt::win::readMenuTemplate(bytes);
    if (menu.isError()) {
        check(menu.error().offset() >= 0 && menu.error().offset() <= static_cast<std::int64_t>(bytes.size()));
        return;
    }
    check(GetMenuItemCount(menu.value()) >= 1);
    check(DestroyMenu(menu.value()));
}

void decodePicture(const ResourceFile& file, const ResourceEntry& e)
{
    const std::string_view bytes(e.data, e.size);
    const WORD type = e.type.id;
    if (type == 5) {
        readTemplate(bytes);
    } else if (type == 4) {
        readMenu(bytes);
    } else if (type == 2) {
        auto image = dzt::gdi::tryDecodeDib(bytes, "fuzz");
        if (image.isError())
            return;
        auto header = dzt::gdi::tryReadDibHeader(bytes, "fuzz");
        check(!header.isError());
        const LONG h = header.value().biHeight;
        check(image.value().color->width() == header.value().biWidth);
        check(image.value().color->height() == (h < 0 ? -h : h));
        if (!image.value().alpha) {
            const std::string again = dzt::gdi::encodeDib32(*image.value().color);
            auto reread = dzt::gdi::tryDecodeDib(again, "fuzz again");
            check(!reread.isError() && samePixels(*reread.value().color, *image.value().color));
        }
    } else if (type == 1 || type == 3) {
        auto image = type == 3 ? dzt::gdi::tryDecodeIconImage(bytes, "fuzz")
                               : dzt::gdi::tryDecodeCursorResource(bytes, "fuzz");
        if (!image.isError()) {
            check(image.value().mask != nullptr);
            check(image.value().mask->width() == image.value().color->width());
            check(image.value().mask->height() == image.value().color->height());
        }
    } else if (type == 12 || type == 14) {
        auto group = dzt::gdi::tryReadIconGroup(bytes, type == 12, "fuzz");
        if (group.isError())
            return;
        const auto& entries = group.value().entries;
        const int nearest = dzt::gdi::nearestIconEntry(group.value(), 32, 32);
        check(entries.empty() == (nearest < 0));
        if (nearest >= 0) {
            const ResourceEntry* image
                = file.find(ResourceKey::fromId(type == 12 ? 1 : 3), ResourceKey::fromId(entries[nearest].id));
            if (image)
                touch(image->data, image->size);
        }
    }
}

// .ico, .cur and .bmp files: the same image forms behind their own headers.
void decodePictureFile(std::string_view bytes)
{
    if (auto bmp = dzt::gdi::tryDecodeBmpFile(bytes, "fuzz"); !bmp.isError())
        check(bmp.value().color->width() > 0);
    auto dir = dzt::gdi::tryReadIconFile(bytes, "fuzz");
    if (dir.isError())
        return;
    for (const auto& e : dir.value().entries) {
        check(std::uint64_t(e.offset) + e.size <= bytes.size());
        auto image = dzt::gdi::tryDecodeIconImage(bytes.substr(e.offset, e.size), "fuzz");
        if (!image.isError())
            check(image.value().mask->width() == image.value().color->width());
    }
}

void parseModule(std::vector<char> bytes, int codePage)
{
    std::vector<std::string> skipped;
    auto tried = ResourceFile::tryParse(bytes, "fuzz", &skipped);
    auto result = ResourceFile::parse(std::move(bytes), "fuzz");
    check(tried.isError() == !result.file && skipped == result.skipped);
    if (!result.file)
        return;
    const ResourceFile& file = *result.file;
    dzt::module::ResourceFileWriter writer;
    for (const auto& [id, text] : file.strings()) {
        check(file.findString(id) == &text);
        check(file.hasStringBlock(id / 16 + 1));
        writer.addString(id, text);
    }
    std::vector<const ResourceEntry*> own;
    for (const ResourceEntry& e : file.entries()) {
        touch(e.data, e.size);
        check(file.find(e.type, e.name) != nullptr);
        if (e.type.isId())
            decodePicture(file, e);
        if (e.type.matches(ResourceKey::fromName(u"TEXTE")))
            loadDictionary(std::string_view(e.data, e.size), codePage);
        if (e.type.isId() && e.type.id == 6)
            continue; // string blocks come from the string table again
        own.push_back(&e);
        writer.addResource(e.type, e.name, std::string(e.data, e.size), e.language);
    }

    std::string again = writer.bytes();
    auto reread = ResourceFile::parse(std::vector<char>(again.begin(), again.end()), "fuzz again");
    check(reread.file && reread.skipped.empty());
    check(reread.file->strings() == file.strings());
    std::size_t i = 0;
    for (const ResourceEntry& e : reread.file->entries()) {
        if (e.type.isId() && e.type.id == 6 && i == own.size())
            continue;
        check(i < own.size());
        const ResourceEntry& o = *own[i++];
        check(e.type.matches(o.type) && e.name.matches(o.name) && e.language == o.language);
        check(std::string_view(e.data, e.size) == std::string_view(o.data, o.size));
    }
    check(i == own.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int codePages[] = { -1, 1252, 1250, 437, 850, 65001, 932, 12345 };
    int codePage = codePages[data[0] & 7];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    if (data[0] & 0x80)
        loadDictionary(std::string_view(bytes, size - 1), codePage);
    else if (data[0] & 0x40)
        decodePictureFile(std::string_view(bytes, size - 1));
    else
        parseModule(std::vector<char>(bytes, bytes + size - 1), codePage);
    return 0;
}
