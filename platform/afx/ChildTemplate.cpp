/*
 * Builds dialog templates in memory: one written from nothing for a popup, one rewritten from a
 * resource so that it fits inside a parent window. Loading finds the module, parses its bytes,
 * swaps the style bits, serializes the result and hands it to a block that owns the global memory.
 * A missing name, resource or block gives nullptr, and so does a parse error, so a loaded object
 * has a template behind bytes().
 */
#include "platform/afx/ChildTemplate.h"

#include "platform/controls/DialogTemplate.h"
#include "platform/core/Utf.h"
#include "platform/gdi/WinGdi.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/sys/DebugOutput.h"

#include <cstring>
#include <string>

namespace dzt::afx {

namespace {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so clearing it takes a plain border away too.
// With WS_VISIBLE cleared, the child is created hidden.
constexpr DWORD kFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX
    | WS_MAXIMIZEBOX | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SYSMODAL;

} // namespace

std::string popupTemplate(DWORD style)
{
    std::u16string face = u"MS Shell Dlg";
    LOGFONT gui {};
    if (::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui) > 0 && gui.lfFaceName[0])
        face = gui.lfFaceName;
    std::string bytes;
    // The fields are packed without padding in the order of DLGTEMPLATE, so the sequence of calls
    // below is the format itself.
    auto word = [&](WORD w) { bytes.append(reinterpret_cast<const char*>(&w), sizeof w); };
    auto dword = [&](DWORD d) { bytes.append(reinterpret_cast<const char*>(&d), sizeof d); };
    dword(style);
    dword(0);
    word(0); // no controls
    word(0); // x
    word(0); // y
    word(100);
    word(50);
    word(0); // no menu
    word(0); // the dialog class
    word(0); // empty title
    word(13);
    for (char16_t c : face)
        word(c);
    word(0);
    return bytes;
}

TemplateBlock::TemplateBlock(std::string_view bytes)
    : m_block(::GlobalAlloc(GMEM_FIXED, bytes.size()))
{
    void* memory = m_block ? ::GlobalLock(m_block) : nullptr;
    if (!memory)
        return;
    std::memcpy(memory, bytes.data(), bytes.size());
    m_template = static_cast<LPCDLGTEMPLATE>(memory);
}

TemplateBlock::~TemplateBlock()
{
    // m_template is set only after a successful lock, so it tells whether there is a lock to undo.
    if (m_template)
        ::GlobalUnlock(m_block);
    if (m_block)
        ::GlobalFree(m_block);
}

ChildTemplate::~ChildTemplate() = default;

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
    // WS_POPUP and WS_CHILD exclude each other, hence clearing before setting. Bits outside the
    // mask, such as DS_SETFONT, survive.
    t.style = (t.style & ~kFrameStyles) | WS_CHILD | DS_CONTROL;
    const std::string out = dzt::controls::writeDialogTemplate(t);
    std::unique_ptr<ChildTemplate> result(new ChildTemplate);
    result->m_block = std::make_unique<TemplateBlock>(out);
    if (!result->m_block->get())
        return nullptr;
    result->m_instance = instance;
    result->m_size = SIZE { t.cx, t.cy };
    result->m_title = t.title;
    return result;
}

INT_PTR objectDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

} // namespace dzt::afx
