#pragma once
// The program's own scrambling of files not meant to be read by users: every
// byte of the file, a byte-order mark included, is increased by one fixed
// amount modulo 256. Text files, ProNode files and tree documents share the one
// amount, so each program of the family reads the others' files.

#include <cstdint>
#include <string>

inline constexpr std::uint8_t kScrambleAmount = 0x2B;

inline char scrambleByte(char b)
{
    return static_cast<char>(static_cast<std::uint8_t>(b) + kScrambleAmount);
}
inline char descrambleByte(char b)
{
    return static_cast<char>(static_cast<std::uint8_t>(b) - kScrambleAmount);
}

inline void scrambleBytes(std::string& bytes)
{
    for (char& b : bytes)
        b = scrambleByte(b);
}

inline void descrambleBytes(std::string& bytes)
{
    for (char& b : bytes)
        b = descrambleByte(b);
}
