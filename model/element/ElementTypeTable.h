#pragma once
// The file format's element types: which node tag names which type under
// which parent type, with the class that reads it. One row per (parent type,
// tag) pair; a tag may name different types under different parents ("RAUM"
// is a room under an apartment and a room template under a standard-area
// group). The rows the library's own module registers come first, in the
// order it registers them, and carry the display-name key and movable flag.

#include "model/element/ProType.h"

#include <span>

namespace dzt::model {

struct ElementTypeRow {
    enProType parent; // PT_NONE: a file root, or a parent the registry never names
    enProType type;
    const char* typeName; // the enProType constant's name
    const char16_t* tag; // the node tag
    const char* className; // the runtime class that reads such nodes
    const char16_t* displayKey; // key text of the display name; null: not registered by the library's module
    bool movable;
};

// Every row, the library module's registrations first.
std::span<const ElementTypeRow> elementTypeTable();
// The rows the library's own module registers, in registration order.
std::span<const ElementTypeRow> baseTypeRegistrations();

// The type the tag names under the parent (tag compared without case); PT_NONE when none.
enProType elementTypeOfTag(enProType parent, const char16_t* tag);
// The first tag of the type, under the given parent when that is not PT_NONE; null when none.
const char16_t* nodeTagOfType(enProType type, enProType parent = PT_NONE);
// The enProType constant's name of a type, null for a type the table does not know.
const char* elementTypeName(enProType type);

// Case-insensitive comparison of ASCII tags, as node tags are compared.
bool tagEqualsNoCase(const char16_t* a, const char16_t* b);

} // namespace dzt::model
