// dzthost dialog MODULE ID: runs dialog template ID of a resource module (or
// of the current language module, "lang") modally over the main window,
// through a dialog object of the host that binds every edit of the template
// with DDX_Text (OK saves them, and stays open when that fails). The script's
// top-level lines run inside that run. Prints "result N", one line per
// control as dzthost controls does, with --exchange one line per bound edit
// as the last exchange saved it (ID "TEXT"), or "failed ID" when it failed,
// and one line per message box met. --png writes the dialog as it was just
// before it ended. --skin skins the standard controls before the dialog is
// made; each control line then ends with "skinned" or "system" as for
// dzthost controls. --style FILE makes FILE the visual manager's style file
// before the dialog is made.
// With --page the template is shown as the library's property page instead (host/CmdDialogPage.cpp).

#include "base/locale/TranslationState.h"
#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "host/HostSkin.h"
#include "platform/afx/CDialog.h"
#include "platform/controls/Dialogs.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/module/ResourceChain.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ControlInspector.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowManager.h"
#include "ui/SubclassStandardControls.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace dzthost {

int runDialogPage(HMODULE module, UINT id, CWnd* owner, const std::vector<dzt::drive::Action>& actions,
    const std::string& scriptName, const std::string& png);

namespace {

struct DialogOptions {
    std::string module;
    long id = -1;
    std::string script;
    std::string png;
    int advance = -1;
    bool exchange = false;
    bool skin = false;
    std::string style;
    bool page = false; // shown as the library's property page in a sheet
};

bool parseDialogOptions(const std::vector<std::string>& args, DialogOptions& o, std::string& error)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            positional.push_back(a);
            continue;
        }
        if (a == "--exchange" || a == "--skin") {
            (a == "--exchange" ? o.exchange : o.skin) = true;
            continue;
        }
        if (a == "--page") {
            o.page = true;
            continue;
        }
        if (a != "--script" && a != "--png" && a != "--fixed-metrics" && a != "--style") {
            error = "dialog: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "dialog: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--script") {
            o.script = v;
        } else if (a == "--style") {
            o.style = v;
        } else if (a == "--png") {
            o.png = v;
        } else {
            if (!parseFixedMetrics("dialog", v, o.advance, error))
                return false;
        }
    }
    if (positional.size() != 2) {
        error = "dialog: needs MODULE and ID";
        return false;
    }
    o.module = positional[0];
    if (!parseLong(positional[1], o.id) || o.id < 0 || o.id > 0xFFFF) {
        error = "dialog: '" + positional[1] + "' is not a template id";
        return false;
    }
    return true;
}

using dzt::controls::TemplateName;

// The template's edits, each bound with DDX_Text to a text that starts as the template's.
class HostExchangeDialog : public CDialog {
public:
    struct Bound {
        int id;
        CString text;
    };
    HostExchangeDialog(const dzt::controls::DialogTemplate& t, UINT id, CWnd* owner)
        : CDialog(id, owner)
    {
        for (const auto& item : t.items) {
            const TemplateName& cls = item.windowClass;
            const bool edit = cls.isOrdinal ? cls.ordinal == 0x81 : CString(cls.text.c_str()).CompareNoCase(u"Edit") == 0;
            if (!edit)
                continue;
            const CString text(item.title.isOrdinal ? u"" : item.title.text.c_str());
            bound.push_back({ static_cast<int>(item.id), text });
        }
    }
    std::vector<Bound> bound;
    std::optional<int> failedId; // the control the last save failed at

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        for (Bound& b : bound) {
            m_current = b.id;
            DDX_Text(pDX, b.id, b.text);
        }
    }
    void OnOK() override
    {
        if (!UpdateData(TRUE)) {
            failedId = m_current;
            return;
        }
        failedId.reset();
        EndDialog(IDOK);
    }

private:
    int m_current = 0;
};

std::string quoted(const std::u16string& text)
{
    std::string out = "\"";
    for (char c : dzt::toUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

int runDialog(const std::vector<std::string>& args)
{
    DialogOptions o;
    if (std::string error; !parseDialogOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    std::string script;
    if (!readScriptArgument(o.script, "dialog", script))
        return 2;
    auto actions = dzt::drive::readActionScript(script, o.script);
    if (actions.isError()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(actions.error().toString().view()).c_str());
        return 2;
    }
    HostApp* app = startedHost();
    if (!app)
        return 1;
    if (o.advance >= 0)
        dzt::gdi::setFixedMetrics(o.advance);
    StillClock clock;
    CommandModule templates("dialog", o.module);
    const HMODULE module = templates.handle();
    if (!module)
        return templates.finish(1);
    const std::string_view bytes = templates.dialogTemplate(o.id);
    if (bytes.empty())
        return templates.finish(1);
    auto t = dzt::controls::tryReadDialogTemplate(bytes, o.module);
    if (t.isError()) {
        std::fprintf(stderr, "dzthost: dialog: %s\n", dzt::toUtf8(t.error().toString().view()).c_str());
        return templates.finish(1);
    }
    // Both before any window of the run is made.
    if (!o.style.empty())
        applyStyleFile(o.style);
    if (o.skin)
        SubclassStandardControls();
    if (o.page)
        return templates.finish(
            runDialogPage(module, static_cast<UINT>(o.id), app->m_pMainWnd, actions.value(), o.script, o.png));
    auto& scripts = dzt::drive::ModalScripts::instance();
    scripts.add(dzt::drive::ModalScripts::kAnyTemplate, actions.value(), o.script);
    std::vector<std::string> controls;
    std::optional<dzt::Error> shotError;
    HWND ran = nullptr;
    scripts.setBeforeEnd([&](HWND dialog) {
        // The first run to end after this one began is a nested one; only the template's own counts.
        if (!dzt::controls::modalRuns().empty() && dzt::controls::modalRuns().front() != dialog)
            return;
        ran = dialog;
        std::map<HWND, bool> skinned;
        if (o.skin)
            skinned = paintedBySkin(dialog);
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            controls.push_back(
                dzt::drive::formatControlLine(c) + (!o.skin ? "" : skinned[c] ? " skinned" : " system"));
        if (!o.png.empty())
            if (auto written = dzt::gdi::writeWindowPng(dialog, o.png); written.isError())
                shotError = written.error();
    });
    const std::size_t boxesBefore = dzt::win::MessageBoxScript::instance().calls().size();
    HostExchangeDialog dialog(t.value(), static_cast<UINT>(o.id), app->m_pMainWnd);
    // The template, and the resources of its controls, come from the template's module.
    const HINSTANCE resources = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    const INT_PTR result = dialog.DoModal();
    AfxSetResourceHandle(resources);
    scripts.setBeforeEnd(nullptr);
    if (result == -1 && !ran) {
        std::fprintf(stderr, "dzthost: dialog: template %ld could not be made\n", o.id);
        return templates.finish(1);
    }
    std::printf("result %ld\n", static_cast<long>(result));
    for (const std::string& line : controls)
        std::printf("%s\n", line.c_str());
    if (o.exchange) {
        if (dialog.failedId) {
            std::printf("failed %d\n", *dialog.failedId);
        } else {
            for (const auto& b : dialog.bound)
                std::printf("%d %s\n", b.id, quoted(std::u16string(b.text.GetString())).c_str());
        }
    }
    const auto& calls = dzt::win::MessageBoxScript::instance().calls();
    for (std::size_t i = boxesBefore; i < calls.size(); ++i)
        std::printf("msgbox %s %s 0x%X -> %d\n", quoted(calls[i].text).c_str(), quoted(calls[i].caption).c_str(),
            calls[i].type, calls[i].answer);
    std::fflush(stdout);
    if (scripts.error()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(scripts.error()->toString().view()).c_str());
        return templates.finish(2);
    }
    if (shotError) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(shotError->toString().view()).c_str());
        return templates.finish(1);
    }
    return templates.finish(0);
}

} // namespace dzthost
