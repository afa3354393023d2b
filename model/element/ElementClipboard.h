#pragma once
// Elements on the clipboard: one element's node tree as ProNode text under
// the private format, and the data-model steps of pasting it under a new
// parent. The copy itself is CProElement::copyToClipboard.

#include "model/element/ProType.h"
#include "platform/core/WinTypes.h"

class CProElement;
class CProNodeBase;

// The private clipboard format's name.
inline constexpr const char16_t* kElementClipboardFormat = u"uiProNodeDragDropClipboardformat";

// The id of the private format (registered when not yet known).
UINT elementClipboardFormat();

// Makes a pasted tree fit for a new element: drops every "KreisZone" node at any
// depth and rewrites each "ProEl" with number, no id, pattern, name and no template.
void prepareNodeForPaste(CProNodeBase* node);

// The node tree the private format holds, or null when it holds none or no valid text.
CProNodeBase* readElementFromClipboard();

// Pastes the private format's element under the target as a new element of the type:
// created by type, added to the target, read as a copy (fresh ids), updated, and target
// and project marked modified. Null (nothing changed) when the clipboard holds no valid
// element text or the type has no class.
CProElement* pasteElementFromClipboard(CProElement* target, enProType type);
