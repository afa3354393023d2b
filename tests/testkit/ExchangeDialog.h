#pragma once
// A modeless dialog over an in-memory template with one edit per id (one row
// each, 80 x 12 dialog units, from x = 5), whose exchange is a function the
// test sets, with save and load helpers that report what the exchange showed.

#include "platform/afx/CDialog.h"
#include "platform/afx/DataExchange.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace dzt::test {

class ExchangeDialog : public CDialog {
public:
    explicit ExchangeDialog(std::initializer_list<int> editIds)
    {
        controls::DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        t.cx = 200;
        t.cy = 20 + 16 * static_cast<short>(editIds.size());
        t.title = u"Exchange";
        short y = 4;
        for (int id : editIds) {
            controls::DialogItemTemplate i;
            i.windowClass = controls::TemplateName::ofOrdinal(0x81);
            i.title = controls::TemplateName::ofText(u"");
            i.id = static_cast<DWORD>(id);
            i.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
            i.x = 5;
            i.y = y;
            i.cx = 80;
            i.cy = 12;
            y = static_cast<short>(y + 16);
            t.items.push_back(i);
        }
        const std::string bytes = controls::writeDialogTemplate(t);
        m_block = GlobalAlloc(GMEM_FIXED, bytes.size());
        auto* p = static_cast<char*>(GlobalLock(m_block));
        std::copy(bytes.begin(), bytes.end(), p);
        m_made = CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(p)) != FALSE;
    }
    ~ExchangeDialog() override
    {
        if (m_hWnd)
            DestroyWindow();
        GlobalFree(m_block);
    }
    bool made() const { return m_made; }

    HWND edit(int id) const { return ::GetDlgItem(m_hWnd, id); }
    CString text(int id) const { return afx::windowText(edit(id)); }
    void type(int id, const char16_t* s) { ::SetWindowText(edit(id), s); }

    // Saves with the exchange (message boxes of earlier saves forgotten); true when it succeeded.
    // The focus stays where it is.
    bool save(const std::function<void(CDataExchange*)>& f)
    {
        win::MessageBoxScript::instance().clear();
        exchange = f;
        return UpdateData(TRUE) != FALSE;
    }
    bool load(const std::function<void(CDataExchange*)>& f)
    {
        exchange = f;
        return UpdateData(FALSE) != FALSE;
    }
    // The texts of the message boxes since the last save.
    static std::vector<std::u16string> boxes()
    {
        std::vector<std::u16string> texts;
        for (const auto& c : win::MessageBoxScript::instance().calls())
            texts.push_back(c.text);
        return texts;
    }

    std::function<void(CDataExchange*)> exchange;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (exchange)
            exchange(pDX);
    }

private:
    HGLOBAL m_block = nullptr;
    bool m_made = false;
};

} // namespace dzt::test
