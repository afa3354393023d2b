// dzthost viewdlg MODULE ID: shows dialog template ID of a resource module (or
// of the current language module, "lang") through showViewInDialog, as the
// form view of a host class whose template id is set first. The script's
// top-level lines run inside the dialog's modal run. Prints the dialog's
// client size ("client W H"), the OK button's rectangle in client
// coordinates ("ok L T R B") just before the dialog ends (the --png picture
// is taken then too) and "result N".

#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "base/locale/TranslationState.h"
#include "platform/afx/CFormView.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/module/ResourceChain.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "ui/CViewWrapperDlg.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace dzthost {

namespace {

// A form view on the template the command names.
class HostFormView : public CFormView {
    DECLARE_DYNCREATE(HostFormView)
public:
    HostFormView()
        : CFormView(s_templateId)
    {
    }
    ~HostFormView() override;
    static UINT s_templateId;
};
IMPLEMENT_DYNCREATE(HostFormView, CFormView)
HostFormView::~HostFormView() = default;
UINT HostFormView::s_templateId = 0;

struct ViewDlgOptions {
    std::string module;
    long id = -1;
    std::string title;
    std::string script;
    std::string png;
    int advance = -1;
};

bool parseViewDlgOptions(const std::vector<std::string>& args, ViewDlgOptions& o, std::string& error)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            positional.push_back(a);
            continue;
        }
        if (a != "--title" && a != "--script" && a != "--png" && a != "--fixed-metrics") {
            error = "viewdlg: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "viewdlg: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--title")
            o.title = v;
        else if (a == "--script")
            o.script = v;
        else if (a == "--png")
            o.png = v;
        else if (!parseFixedMetrics("viewdlg", v, o.advance, error))
            return false;
    }
    if (positional.size() != 2) {
        error = "viewdlg: needs MODULE and ID";
        return false;
    }
    o.module = positional[0];
    if (!parseLong(positional[1], o.id) || o.id < 0 || o.id > 0xFFFF) {
        error = "viewdlg: '" + positional[1] + "' is not a template id";
        return false;
    }
    return true;
}

} // namespace

int runViewDlg(const std::vector<std::string>& args)
{
    ViewDlgOptions o;
    if (std::string error; !parseViewDlgOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    std::vector<dzt::drive::Action> actions;
    if (!readScriptActions(o.script, "viewdlg", actions))
        return 2;
    if (!startedHost())
        return 1;
    if (o.advance >= 0)
        dzt::gdi::setFixedMetrics(o.advance);
    StillClock clock;
    CommandModule templates("viewdlg", o.module);
    const HMODULE module = templates.handle();
    if (!module)
        return templates.finish(1);
    if (templates.dialogTemplate(o.id).empty())
        return templates.finish(1);
    auto& scripts = dzt::drive::ModalScripts::instance();
    scripts.add(dzt::drive::ModalScripts::kAnyTemplate, std::move(actions), o.script);
    std::optional<RECT> client;
    RECT ok {};
    std::optional<dzt::Error> shotError;
    scripts.setBeforeEnd([&](HWND dialog) {
        // Only the view dialog's own end counts, not that of a box inside it.
        if (!isOutermostRun(dialog))
            return;
        RECT c {};
        ::GetClientRect(dialog, &c);
        client = c;
        RECT r {};
        ::GetWindowRect(::GetDlgItem(dialog, IDOK), &r);
        POINT tl { r.left, r.top }, br { r.right, r.bottom };
        ::ScreenToClient(dialog, &tl);
        ::ScreenToClient(dialog, &br);
        ok = RECT { tl.x, tl.y, br.x, br.y };
        if (!o.png.empty())
            if (auto written = dzt::gdi::writeWindowPng(dialog, o.png); written.isError())
                shotError = written.error();
    });
    HostFormView::s_templateId = static_cast<UINT>(o.id);
    // The view's template, and its controls' resources, come from the module.
    const HINSTANCE resources = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    const INT_PTR result = showViewInDialog(RUNTIME_CLASS(HostFormView), dzt::fromUtf8(o.title).c_str());
    AfxSetResourceHandle(resources);
    scripts.setBeforeEnd(nullptr);
    if (!client) {
        std::fprintf(stderr, "dzthost: viewdlg: the dialog could not be made\n");
        return templates.finish(1);
    }
    std::printf("client %ld %ld\n", static_cast<long>(client->right), static_cast<long>(client->bottom));
    std::printf("ok %ld %ld %ld %ld\n", static_cast<long>(ok.left), static_cast<long>(ok.top),
        static_cast<long>(ok.right), static_cast<long>(ok.bottom));
    std::printf("result %ld\n", static_cast<long>(result));
    std::fflush(stdout);
    return templates.finish(runStatus(scripts.error(), shotError));
}

} // namespace dzthost
