#include "platform/core/CArray.h"

// Out of line, so each class has one home for its type information.
CStringArray::~CStringArray() = default;
CPtrArray::~CPtrArray() = default;
CObArray::~CObArray() = default;
CDWordArray::~CDWordArray() = default;
CUIntArray::~CUIntArray() = default;
CWordArray::~CWordArray() = default;
CByteArray::~CByteArray() = default;
