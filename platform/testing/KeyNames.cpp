/*
 * Translates between key names and virtual-key codes in both directions. Letters, digits and
 * function keys are worked out by arithmetic, and the remaining names come from one table that
 * both functions search from the top. keyByName puts its input in capitals first, so the table's
 * names must be in capitals to be found.
 */
#include "platform/testing/KeyNames.h"

#include "platform/win/WinUser.h"

#include <cctype>

namespace dzt::drive {

namespace {

// One row serves both directions. If two rows shared a code, keyName would give the name of the
// upper one.
struct KeyName {
    const char* name;
    WPARAM vk;
};

// The keys with a name beyond letters, digits and F1 to F24.
constexpr KeyName kNames[] = {
    { "CANCEL", VK_CANCEL },
    { "BACK", VK_BACK },
    { "TAB", VK_TAB },
    { "CLEAR", VK_CLEAR },
    { "RETURN", VK_RETURN },
    { "SHIFT", VK_SHIFT },
    { "CONTROL", VK_CONTROL },
    { "MENU", VK_MENU },
    { "PAUSE", VK_PAUSE },
    { "CAPITAL", VK_CAPITAL },
    { "ESCAPE", VK_ESCAPE },
    { "SPACE", VK_SPACE },
    { "PRIOR", VK_PRIOR },
    { "NEXT", VK_NEXT },
    { "END", VK_END },
    { "HOME", VK_HOME },
    { "LEFT", VK_LEFT },
    { "UP", VK_UP },
    { "RIGHT", VK_RIGHT },
    { "DOWN", VK_DOWN },
    { "SELECT", VK_SELECT },
    { "PRINT", VK_PRINT },
    { "EXECUTE", VK_EXECUTE },
    { "SNAPSHOT", VK_SNAPSHOT },
    { "INSERT", VK_INSERT },
    { "DELETE", VK_DELETE },
    { "HELP", VK_HELP },
    { "LWIN", VK_LWIN },
    { "RWIN", VK_RWIN },
    { "APPS", VK_APPS },
    { "NUMPAD0", VK_NUMPAD0 },
    { "NUMPAD1", VK_NUMPAD0 + 1 },
    { "NUMPAD2", VK_NUMPAD0 + 2 },
    { "NUMPAD3", VK_NUMPAD0 + 3 },
    { "NUMPAD4", VK_NUMPAD0 + 4 },
    { "NUMPAD5", VK_NUMPAD0 + 5 },
    { "NUMPAD6", VK_NUMPAD0 + 6 },
    { "NUMPAD7", VK_NUMPAD0 + 7 },
    { "NUMPAD8", VK_NUMPAD0 + 8 },
    { "NUMPAD9", VK_NUMPAD9 },
    { "MULTIPLY", VK_MULTIPLY },
    { "ADD", VK_ADD },
    { "SEPARATOR", VK_SEPARATOR },
    { "SUBTRACT", VK_SUBTRACT },
    { "DECIMAL", VK_DECIMAL },
    { "DIVIDE", VK_DIVIDE },
    { "NUMLOCK", VK_NUMLOCK },
    { "SCROLL", VK_SCROLL },
    { "LSHIFT", VK_LSHIFT },
    { "RSHIFT", VK_RSHIFT },
    { "LCONTROL", VK_LCONTROL },
    { "RCONTROL", VK_RCONTROL },
    { "LMENU", VK_LMENU },
    { "RMENU", VK_RMENU },
    { "OEM_1", VK_OEM_1 },
    { "OEM_PLUS", VK_OEM_PLUS },
    { "OEM_COMMA", VK_OEM_COMMA },
    { "OEM_MINUS", VK_OEM_MINUS },
    { "OEM_PERIOD", VK_OEM_PERIOD },
    { "OEM_2", VK_OEM_2 },
    { "OEM_3", VK_OEM_3 },
    { "OEM_4", VK_OEM_4 },
    { "OEM_5", VK_OEM_5 },
    { "OEM_6", VK_OEM_6 },
    { "OEM_7", VK_OEM_7 },
    { "OEM_102", VK_OEM_102 },
};

std::string upper(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which bytes beyond ASCII can be where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Knows names only: "7" is the key of the digit 7, not the code 7, and "0x41" gives none.
std::optional<WPARAM> keyByName(std::string_view name)
{
    const std::string n = upper(name);
    // Win32 gives letters and digits their ASCII codes, so the character is the key code. This
    // also takes a lone "F" before the function keys are tried.
    if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9')))
        return static_cast<WPARAM>(n[0]);
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F' && n[1] >= '1' && n[1] <= '9') {
        // The digit after the F makes sure that std::stoi has something to read. For "F1X" it
        // stops at the X and gives 1, which is why the third character is tested next.
        const int number = std::stoi(n.substr(1));
        if (n.size() == 3 && !std::isdigit(static_cast<unsigned char>(n[2])))
            return std::nullopt;
        // F12 becomes VK_F1 + 11. "F25" fails the range and ends without a search of the table,
        // which has no name of this shape.
        if (number >= 1 && number <= 24 && std::to_string(number) == n.substr(1))
            return static_cast<WPARAM>(VK_F1 + number - 1);
        return std::nullopt;
    }
    for (const auto& row : kNames)
        if (n == row.name)
            return row.vk;
    return std::nullopt;
}

// The names given here read back through keyByName to the same code. A code without a name gives
// an empty string, which the caller has to handle.
std::string keyName(WPARAM vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, static_cast<char>(vk));
    // The codes of F1 to F24 follow one another, so the distance from VK_F1 plus 1 is the number.
    if (vk >= VK_F1 && vk <= VK_F24)
        return "F" + std::to_string(vk - VK_F1 + 1);
    for (const auto& row : kNames)
        if (row.vk == vk)
            return row.name;
    return {};
}

} // namespace dzt::drive
