#pragma once
// The project's walk over the heating risers of its heat-generator root.

#include "platform/core/StateRegistration.h"

class CStrang;

// The first riser of the current project's heat-generator root (made when missing), or
// null; the cursor, shared by all callers, then stands behind it.
CStrang* getFirstStrang();
// The riser at the cursor, advancing it; null before getFirstStrang found one and at the end.
CStrang* getNextStrang();

extern const dzt::StateRegistration kRiserCursorState;
