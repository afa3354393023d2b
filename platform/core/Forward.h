/*
 * Declares string, object, collection and exception types without defining them, which is enough
 * for pointers, references and function signatures; creating one, deriving from it or using its
 * members needs the full definition.
 */
#pragma once
// Forward declarations of platform/core, to keep headers light. The default
// template arguments of the collections live here only.

template<class C> class CStringT;
using CString = CStringT<char16_t>;
using CStringA = CStringT<char>;

class CObject;
struct CRuntimeClass;

struct __POSITION;
using POSITION = __POSITION*;

// C++ allows a default template argument only once per scope, so the definition of CArray must not
// repeat this one; the same holds for CList.
template<class TYPE, class ARG_TYPE = const TYPE&> class CArray;
class CStringArray;
class CPtrArray;
class CObArray;
class CDWordArray;
class CUIntArray;
class CWordArray;
class CByteArray;
template<class BASE_CLASS, class TYPE> class CTypedPtrArray;

template<class TYPE, class ARG_TYPE = const TYPE&> class CList;
class CPtrList;
class CObList;
class CStringList;
template<class BASE_CLASS, class TYPE> class CTypedPtrList;

template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap;
class CMapStringToPtr;
class CMapStringToOb;
class CMapStringToString;
class CMapPtrToPtr;
class CMapPtrToWord;
class CMapWordToPtr;
class CMapWordToOb;
template<class BASE_CLASS, class KEY, class VALUE> class CTypedPtrMap;

class CException;
class CMemoryException;
class CFileException;
class CArchiveException;
class CNotSupportedException;
class CInvalidArgException;
class CUserException;
