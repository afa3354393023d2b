#include "platform/core/CMap.h"

// Out of line, so each class has one home for its type information.
CMapStringToPtr::~CMapStringToPtr() = default;
CMapStringToOb::~CMapStringToOb() = default;
CMapStringToString::~CMapStringToString() = default;
CMapPtrToPtr::~CMapPtrToPtr() = default;
CMapPtrToWord::~CMapPtrToWord() = default;
CMapWordToPtr::~CMapWordToPtr() = default;
CMapWordToOb::~CMapWordToOb() = default;
