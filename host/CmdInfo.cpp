// dzthost info TEXT: the information (or with --question the question) whose
// answer can be kept, shown with the registry names of --company and
// --product. The host's script takes the --png picture, checks the keep box
// for --keep, then clicks the button of --answer (default ok, yes for a
// question) or presses Escape for esc. Prints "result N" and the stored answer
// "stored NAME VALUE" or "stored NAME none". "info --reset" forgets every kept
// answer and prints "status N"; "info --absent" prints "absent yes|no".

#include "base/locale/RegistrySettings.h"
#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "platform/core/Utf.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "ui/CHinweisMsg.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace dzthost {

namespace {

struct InfoOptions {
    std::optional<std::u16string> text;
    bool question = false;
    bool keep = false;
    std::string answer;
    std::string png;
    bool reset = false;
    bool absent = false;
};

bool parseInfoOptions(const std::vector<std::string>& args, InfoOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            if (o.text) {
                error = "info: needs one TEXT";
                return false;
            }
            o.text = dzt::fromUtf8(a);
            continue;
        }
        if (a == "--question" || a == "--keep" || a == "--reset" || a == "--absent") {
            (a == "--question" ? o.question : a == "--keep" ? o.keep : a == "--reset" ? o.reset : o.absent) = true;
            continue;
        }
        if (a != "--answer" && a != "--png") {
            error = "info: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "info: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--png") {
            o.png = v;
        } else if (v == "ok" || v == "yes" || v == "no" || v == "esc") {
            o.answer = v;
        } else {
            error = "info: --answer: '" + v + "' is not ok, yes, no or esc";
            return false;
        }
    }
    if ((o.reset || o.absent) && (o.text || o.reset == o.absent)) {
        error = "info: --reset and --absent stand alone";
        return false;
    }
    if (!o.reset && !o.absent && !o.text) {
        error = "info: needs one TEXT";
        return false;
    }
    return true;
}

dzt::drive::Action action(dzt::drive::Action::Kind kind, int id = 0)
{
    dzt::drive::Action a;
    a.kind = kind;
    a.id = id;
    return a;
}

// The stored answer, read without making the key.
std::string storedAnswer(const CString& name)
{
    LPCTSTR company = getRegCompany(), product = getRegApplication();
    if (!company || !product)
        return "none";
    CString path;
    path.Format(u"software\\%s\\%s\\InfoMessages", company, product);
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "none";
    DWORD value = 0, type = 0, size = sizeof value;
    const bool found
        = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS
        && type == REG_DWORD && size == sizeof value;
    RegCloseKey(key);
    return found ? std::to_string(value) : "none";
}

} // namespace

int runInfo(const std::vector<std::string>& args)
{
    InfoOptions o;
    if (std::string error; !parseInfoOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    if (!startedHost())
        return 1;
    if (o.reset) {
        std::printf("status %ld\n", static_cast<long>(resetInfoMessages()));
        return 0;
    }
    if (o.absent) {
        std::printf("absent %s\n", infoMessagesKeyAbsent() ? "yes" : "no");
        return 0;
    }
    StillClock clock;
    std::vector<dzt::drive::Action> actions;
    if (!o.png.empty()) {
        auto shot = action(dzt::drive::Action::Kind::Shot);
        shot.text = dzt::fromUtf8(o.png);
        actions.push_back(shot);
    }
    if (o.keep)
        actions.push_back(action(dzt::drive::Action::Kind::Click, 1018));
    const std::string answer = !o.answer.empty() ? o.answer : o.question ? "yes" : "ok";
    if (answer == "esc") {
        auto key = action(dzt::drive::Action::Kind::Key);
        key.vk = VK_ESCAPE;
        actions.push_back(key);
    } else {
        actions.push_back(action(dzt::drive::Action::Kind::Click,
            answer == "yes"      ? IDYES
                : answer == "no" ? IDNO
                                 : IDOK));
    }
    auto& scripts = dzt::drive::ModalScripts::instance();
    scripts.add(static_cast<int>(CHinweisMsg::IDD), std::move(actions), "info");
    const int result = showInfoMessage(o.text->c_str(), o.question);
    CString name;
    name.Format(u"%08X", static_cast<unsigned>(hashMessageText(o.text->c_str())));
    std::printf("result %d\nstored %s %s\n", result, dzt::toUtf8(std::u16string(name.GetString())).c_str(),
        storedAnswer(name).c_str());
    std::fflush(stdout);
    return runStatus(scripts.error(), std::nullopt);
}

} // namespace dzthost
