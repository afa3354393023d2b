// dzthost dialog MODULE ID --page: the template shown as the library's
// property page (CZtPropertyPage) in a property sheet over the main window,
// the script's top-level lines inside the sheet's run. Prints "result N" and
// the heading's font ("FACE HEIGHT WEIGHT") as it was just before the sheet
// ended, or "no heading" for a page without control 30199.

#include "host/HostArgs.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/WinGdi.h"
#include "platform/module/ResourceChain.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/WindowManager.h"
#include "ui/CZtPropertyPage.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace dzthost {

int runDialogPage(HMODULE module, UINT id, CWnd* owner, const std::vector<dzt::drive::Action>& actions,
    const std::string& scriptName, const std::string& png)
{
    auto& scripts = dzt::drive::ModalScripts::instance();
    scripts.add(dzt::drive::ModalScripts::kAnyTemplate, actions, scriptName);
    CZtPropertyPage page(id);
    std::optional<LOGFONT> heading;
    bool ran = false;
    std::optional<dzt::Error> shotError;
    scripts.setBeforeEnd([&](HWND dialog) {
        if (!isOutermostRun(dialog))
            return;
        ran = true;
        if (HWND h = ::GetDlgItem(page.m_hWnd, CZtPropertyPage::kHeadingId)) {
            LOGFONT lf {};
            if (::GetObject(reinterpret_cast<HGDIOBJ>(::SendMessage(h, WM_GETFONT, 0, 0)), sizeof lf, &lf) > 0)
                heading = lf;
        }
        if (!png.empty())
            if (auto written = dzt::gdi::writeWindowPng(dialog, png); written.isError())
                shotError = written.error();
    });
    CPropertySheet sheet(nullptr, owner);
    sheet.AddPage(&page);
    // The page's template, and its controls' resources, come from the module.
    const HINSTANCE resources = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    const INT_PTR result = sheet.DoModal();
    AfxSetResourceHandle(resources);
    scripts.setBeforeEnd(nullptr);
    if (!ran) {
        std::fprintf(stderr, "dzthost: dialog: template %u could not be made as a page\n", id);
        return 1;
    }
    std::printf("result %ld\n", static_cast<long>(result));
    if (heading)
        std::printf("%s %ld %ld\n", dzt::toUtf8(heading->lfFaceName).c_str(), static_cast<long>(heading->lfHeight),
            static_cast<long>(heading->lfWeight));
    else
        std::printf("no heading\n");
    std::fflush(stdout);
    return runStatus(scripts.error(), shotError);
}

} // namespace dzthost
