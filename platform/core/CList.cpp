#include "platform/core/CList.h"

// Out of line, so each class has one home for its type information.
CPtrList::~CPtrList() = default;
CObList::~CObList() = default;
CStringList::~CStringList() = default;
