#pragma once
// The action script that tests and `dzthost ... --script FILE` share: UTF-8
// text, one action per line; blank lines and lines whose first non-blank
// character is "#" are skipped; arguments are separated by blanks; texts
// stand in double quotes with \", \\ and \n.
//
//     wait MS                                  the clock moves on MS milliseconds, pumping
//     key NAME [down|up] [ext]                 a press and release (or one of them) of a key
//     type "TEXT"                              each character as a key press with its WM_CHAR
//     mouse down|up|move|dbl X Y [right] [shift] [ctrl]    at a screen point
//     focus ID                                 the focus to that child of the active window
//     shot FILE                                the active top-level window as PNG (FILE may be quoted)
//     click ID                                 a left click at the centre of that control of the active window
//     set ID "TEXT"                            WM_SETTEXT to that control, as a program sets it
//     choose ID INDEX|"TEXT"                   a user's pick of an item of that list or combo box, of a list
//                                              view's row (by index or first column's text), of a tree's item
//                                              by the path of its texts from the root: "A/B/C"
//     date ID YYYY-MM-DD                       the date typed into that date picker, as a user types it
//     hover ID                                 the mouse to the control's centre, the clock on until its tooltip shows
//     dialog ID|*                              the lines below it indented deeper are the script of the next
//                                              modal run of template ID (*: of the next run whatever its template)
//     msgbox ANSWER                            ok, cancel, abort, retry, ignore, yes, no or a number: queued for the next box
//     end CODE                                 ends the innermost modal dialog with that code
//     command ID                               WM_COMMAND with that id to the active window, routed
//     cmdui ID                                 prints the command's update state on standard output:
//                                              "cmdui ID enabled|disabled [checked N] ["TEXT"]"
//     menu ID|"TEXT"|none                      the choice of the tracked popup (or of the next one);
//                                              while a popup is tracked, the lines after it run inside it
//     popup ID                                 the focus to that control of the active window, then the unit
//                                              popup the library installed (its choices from menu lines)
//
// A key is named as in Win32 without "VK_" (RETURN, F1, A, 0; any case) or by
// number (decimal or 0x hexadecimal, 1 to 254). Every action goes through the
// queue and the pump. A line that cannot be read or carried out stops the
// script; the error names the line.

#include "platform/core/ErrorOr.h"
#include "platform/win/WinUser.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dzt::drive {

struct Action {
    enum class Kind {
        Wait, Key, Type, Mouse, Focus, Shot, Click, Set, Choose, Hover, Dialog, MsgBox, End, Command, CmdUi, Date, Menu,
        Popup
    };
    enum class MenuChoice { Id, Text, None };
    enum class KeyPhase { Press, Down, Up };
    enum class MousePhase { Down, Up, Move, Double };

    Kind kind = Kind::Wait;
    int line = 0;
    std::uint32_t ms = 0; // wait
    WPARAM vk = 0; // key
    KeyPhase keyPhase = KeyPhase::Press;
    bool extended = false;
    std::u16string text; // type; the file of a shot; the date of date as YYYY-MM-DD
    MousePhase mousePhase = MousePhase::Move; // mouse
    POINT pt;
    bool right = false;
    bool shift = false;
    bool ctrl = false;
    int id = 0; // focus; the template of a dialog block; the answer of msgbox; the code of end; a command
    int index = -1; // choose by index; -1: by the text
    bool anyTemplate = false; // dialog *
    std::string className; // dialog CLASSNAME: a run of a dialog object of that runtime class
    std::vector<Action> block; // the script of a dialog block
    MenuChoice menuChoice = MenuChoice::Id; // menu: by a.id, by a.text or none

    bool operator==(const Action& other) const;
};

// One line (without its line end): an action, none for a blank or comment
// line, or an error naming the input and the line.
ErrorOr<std::optional<Action>> readActionLine(std::string_view line, int lineNumber, const std::string& name = {});
// Every action of a script, a dialog block's lines in its block; the first
// line that cannot be read is the error.
ErrorOr<std::vector<Action>> readActionScript(std::string_view text, const std::string& name = {});
// The line that reads back as the same action (a dialog block without its lines).
std::string formatAction(const Action& action);
// The script that reads back as the same actions, blocks indented two blanks deeper.
std::string formatActionScript(const std::vector<Action>& actions);

ErrorOr<void> runAction(const Action& action, const std::string& name = {});
// What `popup` runs once the focus is on its control (the library's unit popup,
// installed at start-up); null: none, and `popup` fails.
using PopupCommand = void (*)(void* unused);
void setPopupCommand(PopupCommand command);
// Reads and carries out the script line by line, up to the first line that
// cannot be read or carried out.
ErrorOr<void> runActionScript(std::string_view text, const std::string& name = {});
// Carries out actions already read, up to the first that fails.
ErrorOr<void> runActions(const std::vector<Action>& actions, const std::string& name = {});
// Carries out the next line of the innermost script being run, for a loop
// that runs inside one of its lines (a tracked popup); false when there is
// none or it has run out. A line that fails ends that script with its error.
bool runNextScriptAction();
// Makes the actions the innermost script being run without running any, for
// a caller that starts the loop they are to run in (a popup shown at once).
class ScriptScope {
public:
    ScriptScope(const std::vector<Action>& actions, std::string name = {});
    ~ScriptScope();
    ScriptScope(const ScriptScope&) = delete;
    ScriptScope& operator=(const ScriptScope&) = delete;
    // The line that failed, if one did.
    std::optional<Error> error() const;
};

} // namespace dzt::drive
