#include "platform/afx/ChildTemplate.h"

#include "platform/controls/DialogTemplate.h"
#include "platform/core/Utf.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/sys/DebugOutput.h"

#include <cstring>
#include <string>

namespace dzt::afx {

namespace {

constexpr DWORD kFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX
    | WS_MAXIMIZEBOX | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SYSMODAL;

} // namespace

ChildTemplate::~ChildTemplate()
{
    if (m_block) {
        ::GlobalUnlock(m_block);
        ::GlobalFree(m_block);
    }
}

std::unique_ptr<ChildTemplate> ChildTemplate::load(LPCTSTR templateName)
{
    if (!templateName)
        return nullptr;
    HINSTANCE instance = AfxFindResourceHandle(templateName, RT_DIALOG);
    if (!instance)
        return nullptr;
    const std::string_view bytes = dzt::module::resourceBytes(instance, templateName, RT_DIALOG);
    if (bytes.empty())
        return nullptr;
    auto read = dzt::controls::tryReadDialogTemplate(bytes, "child dialog template");
    if (read.isError()) {
        dzt::sys::debugOutput(read.error().toString().view());
        return nullptr;
    }
    dzt::controls::DialogTemplate t = std::move(read.value());
    t.style = (t.style & ~kFrameStyles) | WS_CHILD | DS_CONTROL;
    const std::string out = dzt::controls::writeDialogTemplate(t);
    std::unique_ptr<ChildTemplate> result(new ChildTemplate);
    result->m_block = ::GlobalAlloc(GMEM_FIXED, out.size());
    void* memory = result->m_block ? ::GlobalLock(result->m_block) : nullptr;
    if (!memory)
        return nullptr;
    std::memcpy(memory, out.data(), out.size());
    result->m_instance = instance;
    result->m_template = static_cast<LPCDLGTEMPLATE>(memory);
    result->m_size = SIZE { t.cx, t.cy };
    result->m_title = t.title;
    return result;
}

INT_PTR objectDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

} // namespace dzt::afx
