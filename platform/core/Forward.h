#pragma once
// Forward declarations of platform/core, to keep headers light.

template<class C>
class CStringT;
using CString = CStringT<char16_t>;
using CStringA = CStringT<char>;

class CObject;
struct CRuntimeClass;
