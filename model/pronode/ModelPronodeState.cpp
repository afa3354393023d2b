/*
 * Adds the value codec's state to the registrations the caller collects.
 */
#include "model/pronode/ModelPronodeState.h"

#include "model/pronode/AttValueCodec.h"

void registerModelPronodeState(dzt::StateRegistrations& into)
{
    into.add(kValueCodecState);
}
