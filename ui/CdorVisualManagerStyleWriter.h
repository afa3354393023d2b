#pragma once
// The style file writer behind CdorVisualManager::SaveStyleFile, which has no
// result: these answer whether the file was written.

#include "platform/core/CString.h"

class CdorVisualManager;
class CNode;

namespace dzt::ui {

// The manager's current values as a style file's tree (angle form); the caller owns it.
CNode* buildStyleTree(CdorVisualManager& manager);
// Writes the manager's values to path (code page 1252, indented, no byte-order mark); a
// failure goes to the debug output with the path and leaves an existing file whole.
bool saveStyleFile(CdorVisualManager& manager, const CString& path);
// The same for the class library's current manager; false when it is not a CdorVisualManager.
bool saveStyleFile(const CString& path);

} // namespace dzt::ui
