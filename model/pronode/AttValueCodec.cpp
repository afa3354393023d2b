#include "model/pronode/AttValueCodec.h"

#include "model/pronode/CProAttBase.h"

namespace {

struct CodecState {
    TCHAR separator = u':';
};

CodecState& state()
{
    static CodecState s;
    return s;
}

} // namespace

TCHAR attValueSetSeparator(TCHAR separator)
{
    TCHAR old = state().separator;
    state().separator = separator;
    return old;
}

TCHAR attValueGetSeparator()
{
    return state().separator;
}

void CProAttBase::takeValue() { }

namespace dzt {

void resetAttValueCodecForTests()
{
    state() = CodecState();
}

} // namespace dzt
