/*
 * Destroying an entry also destroys its payload, through CAusPageInfo's virtual destructor.
 */
#include "base/host/CAusgabeEintrag.h"

CAusPageInfo::CAusPageInfo() = default;

CAusPageInfo::~CAusPageInfo() = default;

CAusgabeEintrag::CAusgabeEintrag() = default;

CAusgabeEintrag::~CAusgabeEintrag()
{
    delete payload;
}
