/*
 * Finds out which child controls the skin's visual manager draws, and sets that manager's style
 * file. paintedBySkin switches recording on for the children, forces a repaint and then searches
 * each child's recorded calls for a painter's name.
 */
#include "host/HostSkin.h"

#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Painting.h"
#include "platform/win/WindowManager.h"
#include "ui/CdorVisualManager.h"

#include <string>
#include <vector>

namespace dzthost {

namespace {

// The names the painters write into a recording DC.
bool skinLine(const std::string& line)
{
    // The blank that ends each name keeps a longer name with the same beginning from matching.
    for (const char* painter : { "CdorVisualManager::DrawEditFrame ", "CdorVisualManager::DrawEditText ",
             "CdorVisualManager::DrawStatic ", "CdorVisualManager::DrawButton " })
        if (line.rfind(painter, 0) == 0)
            return true;
    return false;
}

} // namespace

std::map<HWND, bool> paintedBySkin(HWND window)
{
    std::vector<HWND> children;
    // Visits direct children only; deeper windows are repainted too but get no entry in the map.
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        children.push_back(c);
        dzt::gdi::setWindowRecording(c, true);
    }
    // RDW_UPDATENOW makes the painting happen within this call, so the records can be read right
    // after it.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::map<HWND, bool> painted;
    for (HWND c : children) {
        bool skinned = false;
        for (const std::string& line : dzt::gdi::windowRecordedCalls(c))
            skinned = skinned || skinLine(line);
        painted[c] = skinned;
        dzt::gdi::setWindowRecording(c, false);
    }
    return painted;
}

void applyStyleFile(const std::string& file)
{
    // Nothing happens when the current manager is of another class.
    if (auto* vm = DYNAMIC_DOWNCAST(CdorVisualManager, CMFCVisualManager::GetInstance()))
        vm->SetStyleFile(dzt::fromUtf8(file).c_str());
}

} // namespace dzthost
