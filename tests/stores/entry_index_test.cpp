#include "stores/entry_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace dn {
namespace {

std::string entry_for(int v) {
  std::string e(8, '\0');
  std::memcpy(e.data(), &v, 4);
  return e;
}

void expect_same(const EntryIndex& index, const std::vector<std::string>& model) {
  ASSERT_EQ(index.size(), static_cast<std::int32_t>(model.size()));
  for (std::size_t i = 0; i < model.size(); ++i)
    ASSERT_EQ(std::string(index.at(static_cast<std::int32_t>(i)), 8), model[i]) << "position " << i;
  // The copy of every chunk's first entry follows the chunks.
  for (std::size_t c = 0; c < index.chunk_count(); ++c) {
    if (index.chunk_entries(c) > 0) {
      ASSERT_EQ(std::memcmp(index.chunk_first(c), index.chunk_data(c), 8), 0) << "chunk " << c;
    }
  }
  std::string joined;
  index.for_each_run([&](const char* p, std::size_t n) { joined.append(p, n * 8); });
  std::string expected;
  for (const auto& e : model) expected += e;
  EXPECT_EQ(joined, expected);
}

// Random inserts (by position and by chunk and slot) and removes at every place, checked
// against a plain vector: positions, random access (Fenwick descent) and walks (cursor) must
// agree after each phase.
TEST(EntryIndex, AgreesWithVectorModel) {
  EntryIndex index(8);
  std::vector<std::string> model;
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    const bool remove = !model.empty() && rng() % 3 == 0;
    if (remove) {
      std::int32_t pos = static_cast<std::int32_t>(rng() % model.size());
      index.erase(pos);
      model.erase(model.begin() + pos);
    } else {
      std::int32_t pos = static_cast<std::int32_t>(rng() % (model.size() + 1));
      if (round % 5 == 0) pos = static_cast<std::int32_t>(model.size());  // appends
      std::string e = entry_for(round);
      if (round % 3 == 1) {
        // By chunk and slot, as a search hands them over: any slot of any chunk, its end too.
        const std::size_t c = rng() % index.chunk_count();
        const std::int32_t slot = static_cast<std::int32_t>(rng() % (index.chunk_entries(c) + 1));
        pos = index.chunk_start(c) + slot;
        index.insert_at(c, slot, e.data());
      } else {
        index.insert(pos, e.data());
      }
      model.insert(model.begin() + pos, e);
    }
    if (round % 2500 == 0) expect_same(index, model);
  }
  expect_same(index, model);
  // Random access after the walk, from the back.
  for (std::int32_t i = index.size() - 1; i >= 0; i -= 97)
    ASSERT_EQ(std::string(index.at(i), 8), model[static_cast<std::size_t>(i)]);
  while (!model.empty()) {
    index.erase(0);
    model.erase(model.begin());
  }
  expect_same(index, model);
}

TEST(EntryIndex, AssignThenInsertKeepsOrder) {
  std::string bytes;
  std::vector<std::string> model;
  for (int i = 0; i < 1000; ++i) {
    bytes += entry_for(i * 2);
    model.push_back(entry_for(i * 2));
  }
  EntryIndex index(8);
  index.assign(bytes.data(), 1000);
  for (int i = 999; i >= 0; i -= 3) {
    std::string e = entry_for(i * 2 + 1);
    index.insert(i + 1, e.data());
    model.insert(model.begin() + i + 1, e);
  }
  expect_same(index, model);
}

}  // namespace
}  // namespace dn
