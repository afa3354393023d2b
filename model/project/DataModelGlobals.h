#pragma once
// The data model's process-wide objects in the order they are made at
// library load (and destroyed in reverse at unload). The start-up list runs
// this table as one of its rows; each object's accessor also makes it on
// first use.

#include <span>

namespace dzt::model {

struct DataModelGlobal {
    const char* name;
    void (*create)(); // makes the object (or empties it) so it is ready and empty
    void (*destroy)(); // destroys or empties it
};

std::span<const DataModelGlobal> dataModelGlobals();

// Every object in table order / in reverse order.
void createDataModelGlobals();
void destroyDataModelGlobals();

} // namespace dzt::model
