#pragma once
// A dialog template of the resource chain made into a child window's
// template: the popup, caption and frame styles give way to WS_CHILD and
// DS_CONTROL, so a form view or a property page lives inside its parent. The
// bytes are in a global block the dialog code accepts; the block goes with
// the object.

#include "platform/controls/Dialogs.h"
#include "platform/core/WinTypes.h"
#include "platform/win/GlobalMemory.h"

#include <memory>
#include <string>
#include <string_view>

namespace dzt::afx {

// A popup's template of that style: no controls, 100 x 50 dialog units, an
// empty title, then a point size and the GUI font's face that a style without
// DS_SETFONT leaves unused (the window sizes itself in pixels).
std::string popupTemplate(DWORD style);

// Template bytes copied into a locked global block, the form the dialog code
// accepts; the block goes with the object.
class TemplateBlock {
public:
    explicit TemplateBlock(std::string_view bytes);
    ~TemplateBlock();
    TemplateBlock(const TemplateBlock&) = delete;
    TemplateBlock& operator=(const TemplateBlock&) = delete;

    // The template; nullptr when no memory was left for it.
    LPCDLGTEMPLATE get() const { return m_template; }

private:
    HGLOBAL m_block = nullptr;
    LPCDLGTEMPLATE m_template = nullptr;
};

class ChildTemplate {
public:
    ~ChildTemplate();
    ChildTemplate(const ChildTemplate&) = delete;
    ChildTemplate& operator=(const ChildTemplate&) = delete;

    // The template of that name from the first module of the resource chain
    // that has it; nullptr when none has it, it cannot be read (named on the
    // debug output) or no memory is left for it.
    static std::unique_ptr<ChildTemplate> load(LPCTSTR templateName);

    HINSTANCE instance() const { return m_instance; }
    LPCDLGTEMPLATE bytes() const { return m_block->get(); }
    // The template's size in dialog units.
    SIZE dialogUnits() const { return m_size; }
    // Its caption (empty when none).
    const std::u16string& title() const { return m_title; }

private:
    ChildTemplate() = default;
    HINSTANCE m_instance = nullptr;
    std::unique_ptr<TemplateBlock> m_block;
    SIZE m_size {};
    std::u16string m_title;
};

// A dialog procedure that leaves everything to the window object's own procedure.
INT_PTR objectDialogProc(HWND, UINT, WPARAM, LPARAM);

} // namespace dzt::afx
