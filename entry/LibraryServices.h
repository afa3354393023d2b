#pragma once
// The library's own implementations in the services record: what the layers
// built so far provide. Groups whose layer is not built keep their base.

#include "platform/core/StateRegistration.h"

namespace dzt::entry {

// Fills the record's empty slots with the library's implementations (the
// project installs itself when it is made).
void installLibraryServices();
// True when every slot the library fills, and the project's, is filled.
bool libraryServicesInstalled();
// Empties the slots that hold the library's implementations.
void removeLibraryServices();

} // namespace dzt::entry

// Installed at start-up, emptied at unload; a test starts from the library's set alone.
extern const dzt::StateRegistration kServicesRecordState;
