#pragma once
// What the library sends to the host's output pane: log lines, status texts,
// commands and error, warning and hint entries. The pane belongs to the host;
// without one (or with a window that no longer exists) nothing is sent, the
// queries answer 0 and the entry builders build nothing.

#include "platform/core/StateRegistration.h"
#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

#include <functional>

class CAusPageInfo;
class CProElement;
class CStringList;
class CWnd;
struct CAusgabePageSettings;

constexpr UINT UM_OUTPUT_PANE_CMD = 0x4C8; // WM_USER + 200
constexpr UINT UM_OUTPUT_PANE_TEXT = 0x4C9; // WM_USER + 201
constexpr UINT UM_OUTPUT_PANE_ADD_ENTRY = 0x4CB; // WM_USER + 203
constexpr WPARAM kOutputPaneTextLog = 2;

// Command codes of UM_OUTPUT_PANE_CMD.
constexpr WPARAM OPC_RESET = 0;
constexpr WPARAM OPC_BATCH = 1;
constexpr WPARAM OPC_INFO_LINES = 2;
constexpr WPARAM OPC_CMD3 = 3;
constexpr WPARAM OPC_BEGIN_STATUS = 4;
constexpr WPARAM OPC_END_STATUS = 5;
constexpr WPARAM OPC_CMD7 = 7;
constexpr WPARAM OPC_PROTOCOL = 9;
constexpr WPARAM OPC_PAGE_SETTINGS = 10;
constexpr WPARAM OPC_QUERY11 = 11;
constexpr WPARAM OPC_QUERY12 = 12;
constexpr WPARAM OPC_QUERY13 = 13;

// The records that commands 7 and 9 point at; valid during the send only.
struct OutputPanePair {
    int a;
    int b;
};
struct OutputPaneProtocol {
    LPCTSTR text;
    int value;
};

// The pane's window object (not owned), whose window (GetSafeHwnd) takes the
// messages; the library never clears it.
void setOutputPane(CWnd* pane);
// Show-all is set by 1 only; any other value clears it.
void setOutputShowAllModules(int showAll);

void resetOutputPane();
// 1 begins a batch of updates, 0 ends it.
void setOutputPaneBatch(int begin);
void showInfoLines(CStringList* lines);
void sendOutputPaneCmd3(int value);
// Resets the pane, then shows the status text of a long operation.
void beginOutputStatus(LPCTSTR text);
void endOutputStatus(LPCTSTR text);
void sendOutputPaneCmd7(int a, int b);
void showOutputProtocol(LPCTSTR text, int value);
// Command 10 with the record of that name, or with 0 for a null name; an
// unregistered name sends nothing.
void selectOutputPageSettings(LPCTSTR name);
// The int the pane wrote; 0 without a pane or when it writes nothing.
int queryOutputPane11();
int queryOutputPane12();
int queryOutputPane13();

void appendOutputText(LPCTSTR text);
// Loads the string from the current resource module; an unknown id appends nothing.
void appendOutputTextId(UINT id);

// The entry builders: filter module, element (or null), view page, the entry's
// module, text (shown as it stands, never a format), the caller's values and
// payload. The payload is the builder's from the call on: it goes with the
// entry, or is deleted when no entry is built.
void addOutputErrorV(int filterModuleId, CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1,
    CAusPageInfo* payload, int value2, int value3, int value4);
void addOutputWarningV(int filterModuleId, CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1,
    CAusPageInfo* payload, int value2, int value3, int value4);
void addOutputHintV(int filterModuleId, CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1,
    CAusPageInfo* payload, int value2, int value3, int value4);

// The module id is both the filter and the entry's module.
void addOutputError(CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1, CAusPageInfo* payload,
    int value2, int value3, int value4);
void addOutputWarning(CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1, CAusPageInfo* payload,
    int value2, int value3, int value4);
void addOutputHint(CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1, CAusPageInfo* payload,
    int value2, int value3, int value4);
// No element, view page 0, module 0, every value 0.
void addOutputErrorText(LPCTSTR text);
void addOutputWarningText(CString text);

namespace dzt::host {

// Names the pane by its window alone (tests, and hosts without a window object); forgets the pane object.
void setOutputPaneWindow(HWND window);
// The window messages go to; null when there is none (or it was destroyed).
HWND outputPaneWindow();
bool outputShowAllModules();

void resetOutputPaneForTests();

} // namespace dzt::host

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kOutputPaneState;
