/*
 * Adds the two state stores of the model conversion to the caller's registrations.
 */
#include "model/convert/ModelConvertState.h"

#include "model/convert/OldMaterialNumbers.h"
#include "model/convert/OldProjectConverter.h"

void registerModelConvertState(dzt::StateRegistrations& into)
{
    into.add(kOldMaterialNumbersState);
    into.add(kOldProjectConversionState);
}
