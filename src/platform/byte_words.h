// Eight bytes at a time: a string is read as 64-bit words, its first byte the lowest byte of
// a word, and the bytes that hold a given value are found with a few integer operations
// instead of a loop. Short pieces of text (fields, keys, lines of a long text) are too short
// for memchr to pay off and long enough for a byte loop to be slow.
//
// Threads: pure functions.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace dn {

static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

inline constexpr std::uint64_t kByteOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kByteLows = 0x7F7F7F7F7F7F7F7Fu;
inline constexpr std::uint64_t kByteHighs = ~kByteLows;

// The eight bytes at p as a word.
inline std::uint64_t load_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// The high bit of every byte of `word` that equals `c`, and of no other byte.
inline std::uint64_t bytes_equal(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ (kByteOnes * c);
  return ~(((x & kByteLows) + kByteLows) | x) & kByteHighs;
}

// The index (0-7) of the first byte marked in a non-zero mask of high bits.
inline int first_marked_byte(std::uint64_t mask) {
  return std::countr_zero(mask) >> 3;
}

}  // namespace dn
