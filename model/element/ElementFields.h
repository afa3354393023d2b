#pragma once
// Field tables: an element class or an extension lists the fields it saves
// and answers by value code once, as a constexpr table, and the element base
// reads, writes and answers them from it; the class writes code only for its
// special cases. The rows that name one attribute make one value, their
// fields in row order; attributes are written in the order of their first
// rows, after the base's and the extensions' attributes.
//
//     class IoRoom : public CProElement {
//         DZT_ELEMENT_FIELDS
//         ...
//         int temperature = 0;
//     };
//
//     constinit const ElementField IoRoom::kFields[] = {
//         field<&IoRoom::temperature>(u"RTI", makeValueCode("RTI_"), FieldKind::Int, kFieldOmitEmpty),
//     };
//     constinit const FieldTable IoRoom::kFieldTable { IoRoom::kFields };

#include "base/units/CEinheiten.h"
#include "base/units/dorUnitValue.h"
#include "model/element/ValueCode.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <span>
#include <type_traits>

class CObject;
class CProNodeBase;

namespace dzt::model {

// How a field's value is held and written. A new kind adds its enumerator,
// its value type in fieldKindHolds and its cases in ElementFields.cpp.
enum class FieldKind : unsigned char {
    Int, // int, "%d"
    Double, // double, "%g"
    Text, // CString, a text field with escapes
    StringRef, // CString, "$<index>" into the project's string table
    UnitValue, // CEinheiten or a class derived from it: its held text, "%g" of the SI number, empty for the empty value
    UnitSettingValue, // dorUnitValue: its held text or "%g" of the number in the base unit
};

// True when T is the type that holds a value of the kind.
template<class T> constexpr bool fieldKindHolds(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int:
        return std::is_same_v<T, int>;
    case FieldKind::Double:
        return std::is_same_v<T, double>;
    case FieldKind::Text:
    case FieldKind::StringRef:
        return std::is_same_v<T, CString>;
    case FieldKind::UnitValue:
        return std::is_base_of_v<CEinheiten, T>;
    case FieldKind::UnitSettingValue:
        return std::is_same_v<T, dorUnitValue>;
    }
    return false;
}

// True for the kinds held as members of a class type, never through accessors.
constexpr bool isUnitKind(FieldKind kind)
{
    return kind == FieldKind::UnitValue || kind == FieldKind::UnitSettingValue;
}

// Row flags.
enum : unsigned {
    kFieldReadOnly = 0x1, // answered by code, never set by code
    kFieldOmitEmpty = 0x2, // the attribute is left out when all its fields so marked are empty (0, no text)
    kFieldKeepWhenEmpty = 0x4, // an empty field leaves the value; without the flag it sets 0 or no text
};

// Where a row's value lives: a member, reached through `member`, or an
// accessor pair, reached through `get` and `set` with a value of the kind's type.
struct FieldAccess {
    void* (*member)(CObject& object) = nullptr;
    void (*get)(CObject& object, void* value) = nullptr;
    void (*set)(CObject& object, const void* value) = nullptr;
};

struct ElementField {
    const char16_t* attribute; // null: answered by code only, never saved
    DWORD code; // 0: not answered by code
    FieldKind kind;
    unsigned flags;
    FieldAccess access;
};

// A class's rows; `base` is the table of the class it derives from (its attributes come first).
struct FieldTable {
    std::span<const ElementField> fields;
    const FieldTable* base = nullptr;
};

namespace detail {

template<class M> struct MemberOf;
template<class C, class T> struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

template<class F> struct GetterOf;
template<class C, class R, bool N> struct GetterOf<R (C::*)() const noexcept(N)> {
    using Class = C;
    using Type = std::remove_cvref_t<R>;
};

template<class F> struct SetterOf;
template<class C, class R, class A, bool N> struct SetterOf<R (C::*)(A) noexcept(N)> {
    using Class = C;
    using Type = std::remove_cvref_t<A>;
};

// A unit value is answered as its CEinheiten part, whatever class derives from it.
template<auto Member> void* memberOf(CObject& object)
{
    using M = MemberOf<decltype(Member)>;
    auto* member = &(static_cast<typename M::Class&>(object).*Member);
    if constexpr (std::is_base_of_v<CEinheiten, typename M::Type>)
        return static_cast<CEinheiten*>(member);
    else
        return member;
}

template<auto Get> void getThrough(CObject& object, void* value)
{
    using G = GetterOf<decltype(Get)>;
    *static_cast<typename G::Type*>(value) = (static_cast<typename G::Class&>(object).*Get)();
}

template<auto Set> void setThrough(CObject& object, const void* value)
{
    using S = SetterOf<decltype(Set)>;
    (static_cast<typename S::Class&>(object).*Set)(*static_cast<const typename S::Type*>(value));
}

} // namespace detail

// A row whose value is a data member (`&Class::member`, also one of a base class).
// A member of another type than the kind's does not compile.
template<auto Member>
consteval ElementField field(const char16_t* attribute, DWORD code, FieldKind kind, unsigned flags = 0)
{
    if (!fieldKindHolds<typename detail::MemberOf<decltype(Member)>::Type>(kind))
        throw "the member's type does not hold the field's kind";
    return { attribute, code, kind, flags, { &detail::memberOf<Member>, nullptr, nullptr } };
}

// A row whose value is read by a const getter and stored by a setter of one
// argument. Unit values are rows of members only.
template<auto Get, auto Set>
consteval ElementField field(const char16_t* attribute, DWORD code, FieldKind kind, unsigned flags = 0)
{
    using T = typename detail::GetterOf<decltype(Get)>::Type;
    if (!std::is_same_v<T, typename detail::SetterOf<decltype(Set)>::Type> || !fieldKindHolds<T>(kind))
        throw "getter and setter do not hold the field's kind";
    if (isUnitKind(kind))
        throw "a unit value is a member";
    return { attribute, code, kind, flags, { nullptr, &detail::getThrough<Get>, &detail::setThrough<Set> } };
}

// The walkers take a null table as an empty one.

// Reads the attribute (name without regard to case) into the object, its fields in
// row order; false when no row names it.
bool readFieldAttribute(const FieldTable* table, CObject& object, LPCTSTR name, LPCTSTR value);
// Appends the table's attributes to the node, those of the base table first; an
// attribute whose fields marked kFieldOmitEmpty are all empty is left out.
void writeFieldAttributes(const FieldTable* table, CObject& object, CProNodeBase& node);

// Value access by code: the first row of the code (own rows before the base's)
// answers when its kind fits; false otherwise.
// Int, Double and unit-value rows (a unit value as its double: a held text
// valued, the empty value 0).
bool getFieldDouble(const FieldTable* table, CObject& object, DWORD code, double& value);
// Double and unit-value rows without kFieldReadOnly (a unit value lets go of its text).
bool setFieldDouble(const FieldTable* table, CObject& object, DWORD code, double value);
// Int rows.
bool getFieldInt(const FieldTable* table, CObject& object, DWORD code, int& value);
// Text and StringRef rows, and unit-value rows as the codec writes them.
bool getFieldText(const FieldTable* table, CObject& object, DWORD code, CString& value);
// Int rows: the number. Text rows: a copy of the text made with malloc, which the caller frees.
bool getFieldProperty(const FieldTable* table, CObject& object, DWORD code, DWORD_PTR& value);

} // namespace dzt::model

// Declares the class's rows (kFields) and table (kFieldTable), defined in its
// .cpp as in the example above, and answers the table to the element base.
// Leaves the class body public.
#define DZT_ELEMENT_FIELDS                                                                                             \
public:                                                                                                                \
    static const ::dzt::model::ElementField kFields[];                                                                 \
    static const ::dzt::model::FieldTable kFieldTable;                                                                 \
    const ::dzt::model::FieldTable* fieldTable() const override                                                        \
    {                                                                                                                  \
        return &kFieldTable;                                                                                           \
    }
