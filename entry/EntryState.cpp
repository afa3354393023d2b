/*
 * Adds the state record of the library services to the caller's list.
 */
#include "entry/EntryState.h"

#include "entry/LibraryServices.h"

void registerEntryState(dzt::StateRegistrations& into)
{
    into.add(kServicesRecordState);
}
