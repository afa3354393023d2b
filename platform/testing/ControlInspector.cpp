/*
 * Turns what is known of a window and its control into text for output and comparison.
 * controlStateWords joins two sources, the control's reading and the window's own record, and adds
 * a word for each value that is present. formatControlLine puts the id, class, kind and escaped
 * text in front of those words. Both give an empty result when the window cannot be inspected.
 */
#include "platform/testing/ControlInspector.h"

#include "platform/controls/ControlReading.h"
#include "platform/core/Utf.h"
#include "platform/testing/WindowInspector.h"

namespace dzt::drive {

namespace {

// A text in double quotes, with '"', '\\' and line ends escaped.
std::string quoted(const std::u16string& value)
{
    std::string text = "\"";
    // Going byte by byte is fine in UTF-8, as the bytes of a longer character are never equal to a
    // quote, backslash or line end.
    for (char c : dzt::toUtf8(value)) {
        if (c == '"' || c == '\\')
            text += '\\';
        if (c == '\n') {
            text += "\\n";
            continue;
        }
        text += c;
    }
    return text + "\"";
}

} // namespace

std::vector<std::string> controlStateWords(HWND window)
{
    std::vector<std::string> words;
    const auto info = inspectWindow(window);
    if (!info)
        return words;
    const dzt::controls::ControlReading r = dzt::controls::readControl(window);
    // The order of these tests is the order of the words in the output, so moving one changes
    // lines that others compare.
    if (r.check)
        words.push_back(*r.check == BST_CHECKED ? "checked"
                : *r.check == BST_INDETERMINATE ? "indeterminate"
                                                : "unchecked");
    if (r.selection)
        words.push_back("sel=" + std::to_string(r.selection->first) + "," + std::to_string(r.selection->second));
    if (r.current)
        words.push_back("cur=" + std::to_string(*r.current));
    if (r.pos)
        words.push_back("pos=" + std::to_string(*r.pos));
    if (r.path)
        words.push_back("cur=" + quoted(*r.path));
    if (r.rows) {
        // Rows 2 and 5 give "sel=2,5". A list with no row selected still gives a bare "sel=",
        // which sets it apart from a control without rows.
        std::string sel = "sel=";
        for (std::size_t i = 0; i < r.rows->size(); ++i)
            sel += (i ? "," : "") + std::to_string((*r.rows)[i]);
        words.push_back(sel);
    }
    if (r.focused)
        words.push_back("focused=" + std::to_string(*r.focused));
    if (r.date)
        words.push_back("date=" + *r.date);
    if (info->focus)
        words.push_back("focus");
    if (!info->enabled)
        words.push_back("disabled");
    if (!info->visible)
        words.push_back("hidden");
    return words;
}

std::string formatControlLine(HWND window)
{
    const auto info = inspectWindow(window);
    if (!info)
        return {};
    const dzt::controls::ControlReading r = dzt::controls::readControl(window);
    std::string text;
    // The control's own reading of its text wins, and the window's text stands in when there is
    // none.
    for (char c : dzt::toUtf8(r.text ? *r.text : info->text)) {
        if (c == '"' || c == '\\')
            text += '\\';
        if (c == '\n') {
            text += "\\n";
            continue;
        }
        // Line ends are written as \r and \n so that the result stays on one line.
        if (c == '\r') {
            text += "\\r";
            continue;
        }
        text += c;
    }
    // A window of class Foo with id 5, no known kind, the text a"b and the focus gives: 5 Foo -
    // "a\"b" focus.
    std::string line = std::to_string(info->controlId) + " " + dzt::toUtf8(info->className) + " "
        + (r.kind.empty() ? "-" : r.kind) + " \"" + text + "\"";
    for (const std::string& w : controlStateWords(window))
        line += " " + w;
    return line;
}

} // namespace dzt::drive
