/*
 * Passes the registration of the tree-document names to the caller's collection.
 */
#include "base/treedoc/BaseTreedocState.h"

#include "base/treedoc/CTreeItem.h"

void registerBaseTreedocState(dzt::StateRegistrations& into)
{
    into.add(kTreeDocumentNamesState);
}
