#pragma once
// The runtime classes the modules register by name (element, extension, view
// and option-page classes). A class that is built into the program answers
// its own record; one that is not built yet answers a record of that name
// that cannot create objects, so creating by its type answers null, readers
// keep its nodes unread and extension creation skips it. The layer that
// builds the class brings its record, and lookups made from then on find it.

struct CRuntimeClass;

namespace dzt::model {

// Never null for a non-null name; the same record for the same name.
CRuntimeClass* moduleRuntimeClass(const char* name);
// True for a record that stands in for a class not built yet.
bool isPlaceholderClass(const CRuntimeClass* runtimeClass);

} // namespace dzt::model
