#pragma once
// Global memory blocks, as the clipboard passes them: a handle is a key into
// one process-wide table, so a freed or made-up handle answers none instead
// of reaching freed memory. Blocks are always zero-filled.

#include "platform/core/StateRegistration.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

#include <cstddef>

constexpr UINT GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040, GHND = 0x0042, GPTR = 0x0040;

// A new block of `bytes` bytes (at least one); none when the size is absurd.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// These take any handle, as on Windows, where the clipboard's HANDLE is an HGLOBAL.
// The block's memory (counted as one more lock), or null for an unknown handle.
LPVOID GlobalLock(HANDLE mem);
// One lock less; FALSE once no lock is left or for an unknown handle.
BOOL GlobalUnlock(HANDLE mem);
// The block's size in bytes, 0 for an unknown handle.
std::size_t GlobalSize(HANDLE mem);
// Frees the block; answers null on success and the handle itself when it is unknown.
HGLOBAL GlobalFree(HANDLE mem);

namespace dzt::win {
// Blocks now alive, for tests that check nothing leaks.
std::size_t globalBlockCount();
// The bytes from p to the end of the live block that holds it; 0 when no block does.
std::size_t globalBytesFrom(const void* p);
// Frees every block.
void resetGlobalMemoryForTests();
// Test hook: the next `count` allocations fail (0 = off).
void failGlobalAllocForTests(int count);
} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kGlobalMemoryState;
