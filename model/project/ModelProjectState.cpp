/*
 * Appends the state records of the project's stores to the caller's collection; it only hands them
 * over and neither creates nor resets a store, so a new store here needs its own line.
 */
#include "model/project/ModelProjectState.h"

#include "model/project/CProjekt.h"
#include "model/project/CStrangTreeItem.h"
#include "model/project/NodeHandlers.h"
#include "model/project/ProjectStringTable.h"
#include "model/project/UndoBuffer.h"
#include "model/project/VariableRegistry.h"
#include "model/project/myExtensionModule.h"

void registerModelProjectState(dzt::StateRegistrations& into)
{
    into.add(kLibraryModuleState);
    into.add(kProjectVariablesState);
    into.add(kProjectState);
    into.add(kStringTableState);
    into.add(kNodeHandlersState);
    into.add(kUndoBufferState);
    into.add(kTradeRootListState);
}
