#include "stores/key_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace dn {
namespace {

int cmp16(const std::string& a, const std::string& b) {
  std::string x = a, y = b;
  x.resize(16, '\0');
  y.resize(16, '\0');
  return compare_keys(x.data(), y.data(), 16);
}

TEST(KeyOrder, CaseInsensitiveBytesOnlyAsciiFolded) {
  struct Row {
    const char* a;
    const char* b;
    int sign;
  } rows[] = {
      {"a1", "B", -1}, {"abc", "ABC", 0},    {"ab", "abc", -1},
      {"Z", "a", 1},   {"\xC4", "\xE4", -1},  // Ä and ä are not folded
      {"_", "a", -1},  {"[", "a", -1},        // '[' lies between Z and a
  };
  for (const Row& r : rows) {
    int c = cmp16(r.a, r.b);
    EXPECT_EQ((c > 0) - (c < 0), r.sign) << r.a << " vs " << r.b;
  }
}

// Keys longer than a machine word: what lies behind a NUL never counts, case folds in
// every byte, and every width gives the order of the byte-by-byte rule; the number made of
// a key's first bytes orders keys the same way wherever two numbers differ.
TEST(KeyOrder, LongKeysFollowTheByteRule) {
  auto reference = [](const char* a, const char* b, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
      const unsigned char x = fold_ascii(static_cast<unsigned char>(a[i]));
      const unsigned char y = fold_ascii(static_cast<unsigned char>(b[i]));
      if (x != y) return x < y ? -1 : 1;
      if (x == 0) return 0;
    }
    return 0;
  };
  EXPECT_EQ(cmp16("0000.122.825", "0000.122.826"), -1);
  EXPECT_EQ(cmp16("ABCDEFGHIJ", "abcdefghij"), 0);
  EXPECT_EQ(compare_keys("abc\0xyzuvw12345", "abc\0qrstuv67890", 16), 0);
  EXPECT_EQ(compare_keys("abcdefg\0xyzuvw1", "abcdefg\0qrstuv6", 16), 0);
  std::mt19937 rng(11);
  const char alphabet[] = {'a', 'A', 'b', '.', '0', '\0', '\xE4'};
  for (int round = 0; round < 20000; ++round) {
    char a[24], b[24];
    const std::size_t width = 1 + rng() % 22;
    for (std::size_t i = 0; i < sizeof a; ++i) {
      a[i] = alphabet[rng() % 7];
      b[i] = rng() % 4 == 0 ? alphabet[rng() % 7] : a[i];
    }
    const int c = compare_keys(a, b, width);
    ASSERT_EQ((c > 0) - (c < 0), reference(a, b, width)) << "width " << width;
    // Prefixes that differ give the order of the keys, for both kinds of key.
    const std::uint64_t pa = key_prefix(a, width, false), pb = key_prefix(b, width, false);
    if (pa != pb) {
      ASSERT_EQ(pa < pb, c < 0) << "width " << width;
    }
    if (c == 0) {
      ASSERT_EQ(pa, pb);
    }
    const int g = compare_group_keys(a, b);
    const std::uint64_t ga = key_prefix(a, 14, true), gb = key_prefix(b, 14, true);
    if (ga != gb) {
      ASSERT_EQ(ga < gb, g < 0);
    }
  }
}

TEST(KeyOrder, GroupKeysCompareAllFourteenBytes) {
  char main_abc[14] = {'A', 'B', 'C'};
  char product[14] = {'a', 'b', 'c', '1', '2', '3', '4'};
  char short_main[14] = {'A', 'B'};
  char short_product[14] = {'A', 'B', 0, '1', '2', '3', '4'};
  EXPECT_LT(compare_group_keys(main_abc, product), 0);
  EXPECT_EQ(compare_group_keys(main_abc, "abc\0\0\0\0\0\0\0\0\0\0"), 0);
  EXPECT_LT(compare_group_keys(short_main, short_product), 0);  // the 0 inside takes part
  EXPECT_NE(compare_group_keys(short_main, short_product), 0);
}

// The probe against a sorted model: every stored key is found at a position holding it,
// every missing key (below, between, above) is not found and nothing loops.
TEST(KeyOrder, ProbeFindAgreesWithModel) {
  std::mt19937 rng(3);
  for (int size : {0, 1, 2, 3, 4, 5, 7, 8, 100, 1000}) {
    std::vector<int> keys;
    for (int i = 0; i < size; ++i) keys.push_back(static_cast<int>(rng() % 500) * 2);
    std::sort(keys.begin(), keys.end());
    const std::int32_t last = size - 1;
    for (int k = -2; k <= 1002; ++k) {
      std::int32_t pos = -1;
      bool found = probe_find(
          last, [&](std::int32_t p) { return (keys[p] > k) - (keys[p] < k); }, &pos);
      bool present = std::binary_search(keys.begin(), keys.end(), k);
      ASSERT_EQ(found, present) << "size " << size << " key " << k;
      if (found) {
        ASSERT_EQ(keys[pos], k);
      }
    }
  }
}

TEST(KeyOrder, InsertPositionKeepsOrderAndPutsEqualKeysSideBySide) {
  std::mt19937 rng(5);
  std::vector<int> keys;
  for (int i = 0; i < 3000; ++i) {
    int k = static_cast<int>(rng() % 700);
    std::int32_t p =
        probe_insert_position(static_cast<std::int32_t>(keys.size()),
                              [&](std::int32_t q) { return (keys[q] > k) - (keys[q] < k); });
    keys.insert(keys.begin() + p, k);
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // One entry: a key equal to it goes behind it.
  std::vector<int> one{5};
  EXPECT_EQ(probe_insert_position(1, [&](std::int32_t q) { return (one[q] > 5) - (one[q] < 5); }),
            1);
  EXPECT_EQ(probe_insert_position(1, [&](std::int32_t q) { return (one[q] > 4) - (one[q] < 4); }),
            0);
}

}  // namespace
}  // namespace dn
