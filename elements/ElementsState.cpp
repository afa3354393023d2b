#include "elements/ElementsState.h"

#include "elements/CBaustoffElement.h"
#include "elements/CProjdaten.h"

void registerElementsState(dzt::StateRegistrations& into)
{
    into.add(kProjectDataImagesState);
    into.add(kSecondLambdaState);
}
