#pragma once
// What the drawing layer offers beyond the drawing calls: the recording
// context and the pixels of a DC for screenshots and tests.

#include "platform/core/ErrorOr.h"
#include "platform/core/StateRegistration.h"
#include "platform/gdi/WinGdi.h"

#include <string>
#include <vector>

namespace dzt::gdi {

// Starts or stops logging every call that draws or changes state; the DC keeps
// drawing. Starting again clears the log. FALSE for a stale DC.
bool setRecording(HDC dc, bool on);
// One printable line per call, in device coordinates; empty for a stale DC.
std::vector<std::string> recordedCalls(HDC dc);
// Appends the caller's own line to the log of a recording DC (the class
// library's drawing names the operation that ran); false for a stale DC.
bool recordNote(HDC dc, const std::string& line);
// Records the painting of a window: every DC made for it from now on logs as a
// recording DC does, into the window's log when the DC is released. Starting
// again clears the log; false for a stale window.
bool setWindowRecording(HWND window, bool on);
// The lines of the window's DCs released so far, in order.
std::vector<std::string> windowRecordedCalls(HWND window);
// Writes what the DC draws on (the whole surface) as PNG.
ErrorOr<void> writePng(HDC dc, const std::string& path);
// Paints the window's top-level window with its children and frame into a
// fresh surface (the painting messages of a full redraw) and writes it as PNG.
ErrorOr<void> writeWindowPng(HWND window, const std::string& path);

// Makes the window system's default painting draw through device contexts (the
// library's entry does it at attach; the test fixture's reset does it before each test).
void installDefaultPainting();

} // namespace dzt::gdi

// The surfaces of the top-level windows, as the start-up list and the test fixture see them.
extern const dzt::StateRegistration kWindowSurfacesState;
// Default painting of windows with device contexts, installed at start-up.
extern const dzt::StateRegistration kDefaultPaintingState;
