#pragma once
// Processor faults made on purpose, for the tests of the fault handling.

#include <cstdint>

namespace dzt::test {

// Writes to an address no process maps.
inline void accessViolation()
{
    volatile std::uintptr_t bad = 0x10;
    *reinterpret_cast<volatile int*>(bad) = 1;
}

// Integer division by zero.
inline int divideByZero()
{
    volatile int zero = 0;
    volatile int dividend = 12345;
    return dividend / zero;
}

// Recurses until the stack is gone; each frame keeps 512 bytes.
inline int recurseForever(int depth)
{
    static volatile bool stop = false;
    if (stop)
        return 0;
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return recurseForever(depth + 1) + frame[0];
}

} // namespace dzt::test
