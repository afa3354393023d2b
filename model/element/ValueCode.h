#pragma once
// Four-character value codes: the codes by which elements and extensions are
// asked for values. The first character sits in the lowest byte, so the code
// written "RTI_" is 0x5F495452, as stored files and modules expect.

#include "platform/core/WinTypes.h"

namespace dzt::model {

constexpr DWORD makeValueCode(const char (&text)[5])
{
    return static_cast<DWORD>(static_cast<unsigned char>(text[0]))
        | (static_cast<DWORD>(static_cast<unsigned char>(text[1])) << 8)
        | (static_cast<DWORD>(static_cast<unsigned char>(text[2])) << 16)
        | (static_cast<DWORD>(static_cast<unsigned char>(text[3])) << 24);
}

static_assert(makeValueCode("RTI_") == 0x5F495452u);

} // namespace dzt::model
