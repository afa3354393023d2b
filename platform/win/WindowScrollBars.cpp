/*
 * Routes scroll bar calls to one replaceable handler, falling back to a built-in one that paints
 * nothing and claims no mouse message.
 */
#include "platform/win/WindowScrollBars.h"

namespace dzt::win {

namespace {

WindowScrollBars g_plain;
WindowScrollBars* g_installed = nullptr;

} // namespace

WindowScrollBars::~WindowScrollBars() = default;

void WindowScrollBars::paint(HWND) { }

bool WindowScrollBars::mouse(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

void installWindowScrollBars(WindowScrollBars* bars)
{
    // Only the pointer is kept, so the object must outlive its installation.
    g_installed = bars;
}

WindowScrollBars& windowScrollBars()
{
    return g_installed ? *g_installed : g_plain;
}

} // namespace dzt::win
