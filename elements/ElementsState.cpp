/*
 * Adds the state registrations of this folder's process-wide stores to the caller's collection; a
 * new store needs its own line here, at any position.
 */
#include "elements/ElementsState.h"

#include "elements/CBaustoffElement.h"
#include "elements/CProjdaten.h"
#include "elements/CSaniElem.h"
#include "elements/CStrang.h"
#include "elements/NetworkAccessors.h"
#include "elements/Geschoss.h"
#include "elements/SectionGraphic.h"

void registerElementsState(dzt::StateRegistrations& into)
{
    into.add(kProjectDataImagesState);
    into.add(kDefaultSillHeightState);
    into.add(kSecondLambdaState);
    into.add(kSectionLayoutState);
    into.add(kRiserDefaultsState);
    into.add(kRiserCursorState);
    into.add(kFixtureTemplateUsersState);
}
