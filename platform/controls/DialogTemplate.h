#pragma once
// Dialog templates in the system's memory layout: DLGTEMPLATE with its
// DLGITEMTEMPLATE items and the extended DLGTEMPLATEEX form. The reader
// checks every field against the bytes there are and names the offset of
// what runs past them; the writer gives the same layout back.

#include "platform/core/ErrorOr.h"
#include "platform/core/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

constexpr DWORD DS_ABSALIGN = 0x01, DS_SYSMODAL = 0x02, DS_3DLOOK = 0x04, DS_FIXEDSYS = 0x08, DS_NOFAILCREATE = 0x10,
                DS_LOCALEDIT = 0x20, DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_NOIDLEMSG = 0x100,
                DS_SETFOREGROUND = 0x200, DS_CONTROL = 0x400, DS_CENTER = 0x800, DS_CENTERMOUSE = 0x1000,
                DS_CONTEXTHELP = 0x2000, DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

namespace dzt::controls {

// A menu, class or title field: empty, an ordinal (0xFFFF, N) or a name.
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string text;

    bool empty() const { return !isOrdinal && text.empty(); }
    static TemplateName ofOrdinal(WORD n) { return { true, n, {} }; }
    static TemplateName ofText(std::u16string t) { return { false, 0, std::move(t) }; }
    bool operator==(const TemplateName&) const = default;
};

struct DialogItemTemplate {
    DWORD helpId = 0; // extended form only
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD id = 0; // 16 bits in the plain form
    TemplateName windowClass; // ordinals 0x0080 to 0x0085 are the system classes
    TemplateName title;
    std::string creationData; // the bytes after the size word
    bool operator==(const DialogItemTemplate&) const = default;
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::u16string title;
    // Only with DS_SETFONT; weight, italic and character set only in the extended form.
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charSet = 0;
    std::u16string face;
    std::vector<DialogItemTemplate> items;
    bool operator==(const DialogTemplate&) const = default;
};

// The class name of a system-class ordinal (0x0080 "Button" ... 0x0085
// "ComboBox"); empty for any other.
std::u16string systemClassName(WORD ordinal);

[[nodiscard]] dzt::ErrorOr<DialogTemplate> tryReadDialogTemplate(std::string_view bytes, const std::string& origin);
// The template's bytes; the plain form keeps 16-bit ids and drops what only the extended form holds.
std::string writeDialogTemplate(const DialogTemplate& t);

} // namespace dzt::controls
