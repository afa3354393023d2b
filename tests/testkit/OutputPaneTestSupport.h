#pragma once
// A recording output pane for the tests: a window of its own class that keeps
// every message, takes ownership of the entries it receives, answers queries
// with a preset value and keeps copies of what the command arguments point at.

#include "base/host/CAusgabeEintrag.h"
#include "platform/afx/CHostCallback.h"
#include "platform/core/CString.h"
#include "platform/win/WindowManager.h"

#include <memory>
#include <vector>

namespace dzt::test {

struct PaneMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    CString text; // the text an argument pointed at during the send
    int a = 0;
    int b = 0;
};

class RecordingPane {
public:
    RecordingPane();
    ~RecordingPane();
    RecordingPane(const RecordingPane&) = delete;
    RecordingPane& operator=(const RecordingPane&) = delete;

    HWND window() const { return m_window; }
    void destroy();

    std::vector<PaneMessage> messages;
    std::vector<std::unique_ptr<CAusgabeEintrag>> entries;
    int queryAnswer = 0;

private:
    static LRESULT proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND m_window = nullptr;
};

// The project's host callback for the test's life; it answers the active module.
class ActiveModuleHost : public CHostCallback {
public:
    explicit ActiveModuleHost(int activeModule);
    ~ActiveModuleHost() override;

    INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR c) override;

    int activeModule;
};

} // namespace dzt::test
