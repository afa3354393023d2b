#pragma once
// The stand-in host's start-up: it attaches the library (linked normally, so
// the entry routine is called right at start and before exit), fills the
// host's fields of the shared record, hands the library its callback object,
// owns the main window and answers the library's requests and messages.

#include "platform/afx/CHostCallback.h"
#include "platform/afx/CWinAppEx.h"
#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/win/WinUser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CImageList;

namespace dzthost {

struct HostOptions {
    int module = 16; // --module N: the active program module
    bool moduleGiven = false; // without --module the output pane shows every module's entries
    std::uint64_t productFlags = 0; // --product-flags MASK: bit 32 is the CAD connection
    // The system's settings before the main window exists (platform/win/SystemSettings.h).
    std::optional<std::pair<int, int>> screen; // --screen WxH: one monitor of that size
    std::vector<std::pair<int, int>> metrics; // --metric SM_NAME=VALUE
    std::vector<std::pair<int, COLORREF>> colors; // --sys-color COLOR_NAME=R,G,B
};

// Reads a start-up option at args[i]: answers the arguments it took, 0 when
// args[i] is none of the host's start-up options, -1 with a message in error
// for a missing or bad value.
int parseHostOption(const std::vector<std::string>& args, std::size_t i, HostOptions& options, std::string& error);
// "WxH" with both between 1 and 16000; false for anything else.
bool parseSize(const std::string& text, int& width, int& height);

class HostOutputPane;
class HostProjectLink;

// The host runs as the class library's application: its name is the product's,
// its main window the application's main window.
class HostApp final : public CWinAppEx, public CHostCallback {
public:
    explicit HostApp(HostOptions options);
    ~HostApp() override;
    HostApp(const HostApp&) = delete;
    HostApp& operator=(const HostApp&) = delete;

    // Attaches the library and sets the host up; false (with a message on
    // standard error) when the library refuses to load.
    bool start();
    // Detaches the library; called by the destructor when still started.
    void stop();

    INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR c) override;

    HWND mainWindow() const { return m_mainWindow; }
    const HostOptions& options() const { return m_options; }
    // Also the application's name (the caption of boxes without one).
    void setProductName(const CString& name)
    {
        m_productName = name;
        m_pszAppName = m_productName;
    }
    // The crash notices the main window received.
    const std::vector<MSG>& crashNotices() const { return m_crashNotices; }

    // The started host of this process, or null.
    static HostApp* current();

private:
    static LRESULT mainWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

    HostOptions m_options;
    CString m_productName;
    HINSTANCE m_library = nullptr;
    HWND m_mainWindow = nullptr;
    std::unique_ptr<CWnd> m_mainObject; // the main window's object, the application's m_pMainWnd
    std::unique_ptr<HostProjectLink> m_project;
    std::unique_ptr<HostOutputPane> m_outputPane;
    std::vector<MSG> m_crashNotices;
    // The tree's element icons, which the library adds to and the tree shows.
    std::unique_ptr<CImageList> m_treeImages;
    bool m_started = false;
};

// dzthost --selftest-crash: brackets a deliberate access violation and shows
// the notice and the resume; 0 when both happened.
int runSelftestCrash(const std::vector<std::string>& args);

} // namespace dzthost
