#pragma once
// The identifying fields of an element node's "ProEl", read without making the
// element: merges and sorted inserts compare nodes by name or id before reading them.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CProNodeBase;

namespace dzt::model {

// Fields 2 (element id) and 4 (name); false when the node has no "ProEl".
bool readProElIdAndName(const CProNodeBase& node, DWORD& id, CString& name);

// Field 4 (name); empty when the node has no "ProEl".
CString proElName(const CProNodeBase& node);

} // namespace dzt::model
