#pragma once
// The element tree of a style file, in the order the writer writes it: for
// each element its tag path below STYLE, its value form, what it sets, what
// stands when it is missing and what reading it rebuilds. Reader and writer
// both walk this table; parent elements come before their children, so a
// walk in table order looks each name up where it must be found first (the
// top-level EDIT before RIBBON, PANEL and CATEGORY before CONTEXT).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dzt::ui {

enum class StyleForm { Element, Colour, Bool, Int, Size, Rect, Text, Font, Tooltip, Renderer, Images };

// Which children a renderer or an image set is written with, besides SIZE.
enum StyleWritten : unsigned { kWriteSizeOnly = 0, kWriteCorners = 1, kWriteSides = 2, kWriteTransparent = 4 };

struct StyleElement {
    const char* path; // below STYLE, "/" between the tags; "" is STYLE itself
    StyleForm form;
    const char* target; // the value set; global ones as afxGlobalData.NAME
    const char* fallback; // empty: it keeps the value it had
    const char* effects; // what reading it (or its absence) rebuilds
    const char16_t* bitmap = nullptr; // renderers and image sets: the default bitmap name
    unsigned written = kWriteSizeOnly;
};

const std::vector<StyleElement>& styleElements();
// "colour", "bool", "int", "size", "rect", "text", "font", "tooltip", "renderer", "images", "element".
const char* styleFormName(StyleForm form);
// The row of the path, or null.
const StyleElement* findStyleElement(std::string_view path);

// A value element's content parsed by the row's form and written again; nothing when it does
// not parse (element rows: nothing).
std::optional<std::u16string> reformatStyleValue(const StyleElement& row, std::u16string_view content);

enum class StyleState { Found, Missing, Unparsable, Ignored };
struct StyleFinding {
    std::string path; // "STYLE" for the root
    const StyleElement* row = nullptr; // null for an element the table does not know
    StyleState state = StyleState::Missing;
    std::u16string text; // found: the value written again; unparsable: the content as found
};
// Every row as the tag reader finds it in a style file's text, each looked up in what its
// parent has left, in table order; then, per parent, the elements the table does not know.
std::vector<StyleFinding> walkStyleText(std::u16string_view fileText);

} // namespace dzt::ui
