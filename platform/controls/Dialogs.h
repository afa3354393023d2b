#pragma once
// Dialogs made from templates: the dialog class "#32770" with DefDlgProc,
// modeless and modal creation, dialog units, the dialog manager
// (IsDialogMessage) and the modal loop over the one message pump. A template
// is read bounds-checked; one that runs past its memory fails the creation
// and names the offset on the debug output. In-memory templates are bounded
// by the global block or resource that holds them.

#include "platform/controls/DialogTemplate.h"
#include "platform/core/StateRegistration.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

#include <functional>
#include <string_view>
#include <vector>

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct DLGTEMPLATE; // the bytes of a template in the system's layout
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

inline const LPCTSTR WC_DIALOG = MAKEINTRESOURCE(0x8002);
constexpr int DWLP_MSGRESULT = 0, DWLP_DLGPROC = 8, DWLP_USER = 16, DLGWINDOWEXTRA = 30;
constexpr UINT WM_NEXTDLGCTL = 0x0028, DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1,
               DM_REPOSITION = WM_USER + 2;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr UINT WM_QUERYDRAGICON = 0x0037, WM_VKEYTOITEM = 0x002E, WM_CHARTOITEM = 0x002F;
constexpr WPARAM MSGF_DIALOGBOX = 0;

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, name, owner, proc, 0);
}
// Modal runs: the end code, or -1 when the dialog could not be made.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The system font's base units: width in the low word, height in the high word.
LONG GetDialogBaseUnits();

UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size);
BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

namespace dzt::controls {

// Registers "#32770" (a system class, so SetClassLongPtr can replace its
// procedure); registerSystemClasses calls it.
void registerDialogClass();

// Creation from template bytes of known size; what the Win32 functions call.
HWND createDialog(HINSTANCE instance, std::string_view bytes, HWND owner, DLGPROC proc, LPARAM param);
// `idleEnd` is the code a run ends with once nothing is left to do and no
// script acts (IDCANCEL for dialogs, the default button for a message box).
INT_PTR runModal(HINSTANCE instance, std::string_view bytes, HWND owner, DLGPROC proc, LPARAM param,
    int templateId = -1, INT_PTR idleEnd = 2);

// What a modal run tells the one who drives it (platform/testing installs it).
class ModalRunSink {
public:
    virtual ~ModalRunSink() = default;
    // The dialog exists and is shown; `templateId` is -1 for a template in memory.
    virtual void runStarted(HWND dialog, int templateId) = 0;
    // The queue is empty: act (post input) and answer true, or answer false
    // when nothing is left to do for this run.
    virtual bool runIdle(HWND dialog) = 0;
    // Just before the dialog is destroyed; `ranOut` when the run ended for want of actions.
    virtual void runEnded(HWND dialog, INT_PTR result, bool ranOut) = 0;
};
void setModalRunSink(ModalRunSink* sink);
ModalRunSink* modalRunSink();
// The dialogs of the modal runs now going on, outermost first.
const std::vector<HWND>& modalRuns();

} // namespace dzt::controls

extern const dzt::StateRegistration kModalRunsState;
