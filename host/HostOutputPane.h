#pragma once
// The stand-in host's output pane: a window that takes the library's entries,
// log lines and status texts and prints each as one line (standard output by
// default). The pane owns the entries it receives.

#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <memory>
#include <string>

class CWnd;

namespace dzthost {

class HostOutputPane {
public:
    // Creates the pane's window and makes it the library's output pane.
    HostOutputPane();
    // Destroys the window; the library then sends nothing more.
    ~HostOutputPane();
    HostOutputPane(const HostOutputPane&) = delete;
    HostOutputPane& operator=(const HostOutputPane&) = delete;

    HWND window() const { return m_window; }

    // Where printed lines go (UTF-8, without line end); empty restores standard output.
    static void setLineSink(std::function<void(const std::string&)> sink);

private:
    static LRESULT windowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    std::unique_ptr<CWnd> m_object; // the pane's window object, which the library is given
};

} // namespace dzthost
