#pragma once
// Skinning of the standard controls: the system classes Static, Button,
// SysTabControl32, Edit and msctls_trackbar32 are registered again for the
// host's instance with the procedures below (global, so the controls of a
// language module's dialog find them too), and the dialog class gets the
// dialog procedure. Windows made before keep their procedures. The procedures
// paint with the current visual manager, a CdorVisualManager, and hand all
// else to the procedure the class had before.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

// Re-registers the classes once per process; a second call does nothing.
void SubclassStandardControls();

namespace dzt::ui {

LRESULT skinnedStaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT skinnedButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT skinnedTabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT skinnedEditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT skinnedTrackBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT skinnedDialogProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// The template of the language module whose dialog reaches the dialog class.
constexpr UINT kDialogClassTemplate = 30721;

} // namespace dzt::ui

// The saved procedures and the once-per-process mark, as the start-up list and the test fixture see them.
extern const dzt::StateRegistration kStandardControlSkinState;
