#pragma once
// The operation the drinking-water trade asks its elements by: a sanitary
// value by four-character code. The trade roots, their risers and the
// sanitary fixture declare it after the element's own operations.

#include "platform/core/WinTypes.h"

namespace dzt::elements {

class SanitaryValueSource {
public:
    virtual ~SanitaryValueSource() = default;
    virtual double getSanitaryValue(DWORD code) = 0;
};

} // namespace dzt::elements
