/*
 * Records what is sent to an output pane window and answers for the active module as the project's
 * host. The window procedure is static, so it finds the recording object through g_pane, which the
 * constructor sets and the destructor clears. Arguments that point at the sender's data are copied
 * during the send, because tests look at the messages later.
 */
#include "tests/testkit/OutputPaneTestSupport.h"

#include "base/host/HostRequests.h"
#include "base/host/OutputPane.h"
#include "model/project/CProjekt.h"

namespace dzt::test {

namespace {

RecordingPane* g_pane = nullptr;
constexpr const char16_t* kPaneClass = u"TestOutputPane";

} // namespace

RecordingPane::RecordingPane()
{
    WNDCLASS wc;
    wc.lpfnWndProc = &RecordingPane::proc;
    wc.lpszClassName = kPaneClass;
    RegisterClass(&wc);
    // The pane constructed last receives the messages of all windows of this class.
    g_pane = this;
    m_window = CreateWindowEx(0, kPaneClass, u"pane", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

RecordingPane::~RecordingPane()
{
    destroy();
    // A pane constructed later keeps its registration when an earlier one goes.
    if (g_pane == this)
        g_pane = nullptr;
}

void RecordingPane::destroy()
{
    // Clearing the handle lets the destructor follow an explicit destroy() without destroying the
    // window twice.
    if (m_window)
        DestroyWindow(m_window);
    m_window = nullptr;
}

LRESULT RecordingPane::proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!g_pane || (msg != UM_OUTPUT_PANE_CMD && msg != UM_OUTPUT_PANE_TEXT && msg != UM_OUTPUT_PANE_ADD_ENTRY))
        return DefWindowProc(h, msg, wParam, lParam);
    PaneMessage m { msg, wParam, lParam, CString(), 0, 0 };
    if (msg == UM_OUTPUT_PANE_ADD_ENTRY) {
        // The sender gives the entry away here; the vector deletes it with the pane.
        g_pane->entries.emplace_back(reinterpret_cast<CAusgabeEintrag*>(wParam));
    } else if (msg == UM_OUTPUT_PANE_TEXT) {
        m.text = reinterpret_cast<LPCTSTR>(lParam);
    } else {
        switch (wParam) {
        case OPC_BEGIN_STATUS:
        case OPC_END_STATUS:
            m.text = reinterpret_cast<LPCTSTR>(lParam);
            break;
        case OPC_CMD7: {
            const auto* pair = reinterpret_cast<const OutputPanePair*>(lParam);
            m.a = pair->a;
            m.b = pair->b;
            break;
        }
        case OPC_PROTOCOL: {
            const auto* protocol = reinterpret_cast<const OutputPaneProtocol*>(lParam);
            m.text = protocol->text;
            m.a = protocol->value;
            break;
        }
        // The preset is saved before the answer overwrites it: with 5 at lParam and queryAnswer 2,
        // the message keeps 5 and the sender reads 2.
        case OPC_QUERY11:
        case OPC_QUERY12:
        case OPC_QUERY13:
            m.a = *reinterpret_cast<int*>(lParam); // the preset
            *reinterpret_cast<int*>(lParam) = g_pane->queryAnswer;
            break;
        default:
            break;
        }
    }
    g_pane->messages.push_back(m);
    return 0;
}

ActiveModuleHost::ActiveModuleHost(int module)
    : activeModule(module)
{
    getCurrentProjekt()->setHostCallback(this);
}

ActiveModuleHost::~ActiveModuleHost()
{
    // Another callback set in the meantime stays in place.
    if (getCurrentProjekt()->hostCallback() == this)
        getCurrentProjekt()->setHostCallback(nullptr);
}

INT_PTR ActiveModuleHost::request(int code, INT_PTR, INT_PTR b, INT_PTR)
{
    // The answer goes out through b, and a null b is skipped; the return value is 1 for every
    // code.
    if (code == HR_ACTIVE_MODULE_ID && b)
        *reinterpret_cast<int*>(b) = activeModule;
    return 1;
}

} // namespace dzt::test
