/*
 * Receives the library's output messages in a window and prints the texts they carry, one line
 * each. The constructor registers the class, creates the window and hands the library a CWnd
 * attached to it; from then on windowProc turns messages into printLine calls. Lines go to one
 * process-wide sink, or to standard output while that sink is empty, so several panes would share
 * it.
 */
#include "host/HostOutputPane.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/OutputPane.h"
#include "platform/afx/CWnd.h"
#include "platform/core/CString.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/win/WindowManager.h"

#include <cstdio>
#include <memory>

namespace dzthost {

namespace {

constexpr const char16_t* kPaneClass = u"DztHostOutputPane";

// Function-local, so the sink is constructed at first use and does not depend on static
// initialisation order.
std::function<void(const std::string&)>& lineSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

// One line per text: line breaks inside it become spaces.
void printLine(LPCTSTR text)
{
    std::string line = dzt::toUtf8(text ? text : u"");
    // CR LF becomes two spaces. Working on bytes is enough, as UTF-8 uses these two values for
    // nothing but the characters themselves.
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    if (lineSink()) {
        lineSink()(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    // Flushed per line, so the text appears at once even when standard output is a pipe.
    std::fflush(stdout);
}

} // namespace

HostOutputPane::HostOutputPane()
{
    WNDCLASS wc;
    wc.lpfnWndProc = &HostOutputPane::windowProc;
    wc.lpszClassName = kPaneClass;
    wc.hInstance = dzt::module::ModuleTable::instance().executable();
    RegisterClass(&wc);
    m_window = CreateWindowEx(0, kPaneClass, u"Ausgabe", 0, 0, 0, 400, 200, nullptr, nullptr, wc.hInstance, nullptr);
    // The library is given the pane's window object, as the host of the library does.
    m_object = std::make_unique<CWnd>();
    m_object->Attach(m_window);
    setOutputPane(m_object.get());
}

HostOutputPane::~HostOutputPane()
{
    // Withdraws the pane only while it is still this one; a pane set later stays registered.
    if (dzt::host::outputPaneWindow() == m_window)
        dzt::host::setOutputPaneWindow(nullptr);
    // Parts the object from the handle before the window goes, so m_object is not left attached to
    // a destroyed window.
    m_object->Detach();
    if (m_window)
        DestroyWindow(m_window);
}

void HostOutputPane::setLineSink(std::function<void(const std::string&)> sink)
{
    lineSink() = std::move(sink);
}

LRESULT HostOutputPane::windowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UM_OUTPUT_PANE_ADD_ENTRY: {
        // The pane owns the entry.
        std::unique_ptr<CAusgabeEintrag> entry(reinterpret_cast<CAusgabeEintrag*>(wParam));
        if (entry)
            printLine(entry->text);
        return 0;
    }
    case UM_OUTPUT_PANE_TEXT:
        // Text of another kind is ignored but still answered with 0.
        if (wParam == kOutputPaneTextLog)
            printLine(reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    case UM_OUTPUT_PANE_CMD:
        // A null text prints nothing here, whereas printLine would turn it into an empty line.
        if ((wParam == OPC_BEGIN_STATUS || wParam == OPC_END_STATUS) && lParam)
            printLine(reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace dzthost
