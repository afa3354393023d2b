#pragma once
// The fixture of the skinning tests: a language module of the tests' own
// (tests/ui/data/skin.rc, or skin-bare.rc without template 30721 and the
// picture strips), CdorVisualManager as the current manager, global colours
// that differ from each other, fixed metrics (6 pixels a character) and a
// parent window at (100, 100) for the controls.

#include "base/locale/CLangResourceGuard.h"
#include "base/locale/TranslationState.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/Utf.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/WinGdi.h"
#include "platform/module/ModuleTable.h"
#include "platform/win/WindowManager.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"
#include "ui/CdorVisualManager.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

namespace dzt::test {

class SkinFixture : public ::testing::Test {
protected:
    // The module the fixture loads as the language module.
    virtual const char* moduleScript() const { return "skin.rc"; }

    void SetUp() override
    {
        resetProcessState();
        dzt::gdi::setFixedMetrics(6);
        int status = -1;
        const std::string out = runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '"
                + (dataDir() / moduleScript()).string() + "' '" + (m_dir / "skin.res").string() + "' 2>&1",
            status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        m_module = LoadLibraryEx(dzt::fromUtf8((m_dir / "skin.res").string()).c_str(), nullptr,
            LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(m_module);
        auto& state = translationState();
        state.languageModule = m_module;
        state.languageModuleSet = true;
        // The library's global guard, as after its load: later guards point the resources at the language module.
        dzt::lang::createGlobalLangResourceGuard();
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CdorVisualManager));
        m_vm = DYNAMIC_DOWNCAST(CdorVisualManager, CMFCVisualManager::GetInstance());
        ASSERT_TRUE(m_vm);
        m_vm->m_clrHeaderNormalBorder = RGB(10, 20, 30);
        m_vm->m_clrHeaderNormalStart = RGB(100, 110, 120);
        m_vm->m_clrHeaderNormalFinish = RGB(130, 140, 150);
        auto& g = afxGlobalData;
        g.clrBarFace = RGB(200, 201, 202);
        g.clrBarShadow = RGB(90, 91, 92);
        g.clrBarHilite = RGB(250, 251, 252);
        g.clrBarDkShadow = RGB(40, 41, 42);
        g.clrBarLight = RGB(230, 231, 232);
        g.clrBtnText = RGB(1, 2, 3);
        g.clrBtnShadow = RGB(60, 61, 62);
        g.clrGrayedText = RGB(120, 121, 122);

        WNDCLASS wc {};
        wc.lpfnWndProc = &DefWindowProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.lpszClassName = u"DztSkinTestParent";
        RegisterClass(&wc);
        m_parent = CreateWindowEx(0, u"DztSkinTestParent", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
            nullptr, AfxGetInstanceHandle(), nullptr);
        ASSERT_TRUE(m_parent);
        m_font = CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Segoe UI");
    }
    void TearDown() override
    {
        if (m_parent)
            DestroyWindow(m_parent);
        DeleteObject(m_font);
        dzt::lang::destroyGlobalLangResourceGuard();
        auto& state = translationState();
        state.languageModule = nullptr;
        state.languageModuleSet = false;
        if (m_module)
            FreeLibrary(m_module);
        resetProcessState();
    }

    // A child of the parent window with the fixture's font (lines 10 pixels high).
    HWND control(const char16_t* cls, DWORD style, const char16_t* text = u"", int x = 10, int y = 10, int cx = 100,
        int cy = 20, DWORD exStyle = 0, HINSTANCE instance = nullptr)
    {
        HWND h = CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_parent, nullptr,
            instance ? instance : AfxGetInstanceHandle(), nullptr);
        EXPECT_TRUE(h) << dzt::toUtf8(cls);
        SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        return h;
    }

    TempDir m_dir;
    HMODULE m_module = nullptr;
    CdorVisualManager* m_vm = nullptr;
    HWND m_parent = nullptr;
    HFONT m_font = nullptr;
};

} // namespace dzt::test
