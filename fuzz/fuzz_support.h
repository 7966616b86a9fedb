// What the fuzz targets share: a scratch directory of the fuzzing process, made once and
// reused by every input, and the checks every import target runs on what an import left.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "maintenance/store_test.h"
#include "platform/host.h"
#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/store_set.h"
#include "stores/text_store.h"

namespace dn {

inline const std::string& fuzz_work_dir() {
  // Removed with everything in it when the fuzzer ends normally.
  struct ScratchDir {
    std::string path;
    ScratchDir() {
      std::string pattern = (std::filesystem::temp_directory_path() / "dn-fuzz-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) std::abort();
      path = pattern + "/";
    }
    ~ScratchDir() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const ScratchDir dir;
  return dir.path;
}

// The scratch directory, emptied: every input starts from nothing.
inline const std::string& empty_fuzz_work_dir() {
  const std::string& dir = fuzz_work_dir();
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove(entry.path());
  return dir;
}

// Writes the input into the emptied scratch directory under `name`; returns its path.
inline std::string put_fuzz_input(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = empty_fuzz_work_dir() + name;
  if (!write_whole_file(posix_env(), path, std::string(reinterpret_cast<const char*>(data), size))
           .ok())
    std::abort();
  return path;
}

// The host of an import target: interactive or not, answers every question with Yes,
// never presses ESC. What it is shown must be safe to show.
class FuzzHost final : public Host {
 public:
  explicit FuzzHost(bool interactive) : interactive_(interactive) {}
  bool interactive() const override { return interactive_; }
  void show_message(const std::string&, const std::string&, Icon) override {}
  bool ask_yes_no(const std::string&, const std::string&, Icon, bool) override { return true; }
  void show_counter(Counter, long) override {}
  void show_file_name(const std::string&) override {}
  void beep() override {}

 protected:
  bool on_progress(int percent) override {
    if (percent < 0 || percent > 100) std::abort();
    return false;
  }

 private:
  bool interactive_;
};

// An import in a healthy directory must not fail and must end with a known result code.
inline void check_import_result(const Status& s, std::int16_t result_code) {
  if (!s.ok()) std::abort();
  if (result_code != 0 && result_code != 1 && result_code != 2 && result_code != 4) std::abort();
}

// Opens the stores an import left in `dir` again, as the next start does: they must open
// undamaged, every position must read with all lookups (level 2), and the store test must
// find nothing.
inline void check_stores_after_import(const std::string& dir) {
  StoreSet stores(posix_env(), dir);
  if (!stores.open_stores().ok() || !stores.damage().ok()) std::abort();
  ArticleStore& articles = stores.articles();
  ArticleView article;
  for (std::int32_t p = 0; p <= articles.article_last(); ++p)
    if (!articles.article_read(&article, p, 2)) std::abort();
  TextStore& texts = stores.texts();
  TextKey key;
  for (std::int32_t p = 0; p <= texts.text_last(); ++p)
    if (!texts.text_read(&key, p, TextStore::to_text_block)) std::abort();
  GroupRecord group;
  for (std::int32_t p = 0; p <= stores.groups().group_last(); ++p)
    if (!stores.groups().group_read(&group, p)) std::abort();
  DiscountRecord discount;
  for (std::int32_t p = 0; p <= stores.discounts().discount_last(); ++p)
    if (!stores.discounts().discount_read(&discount, p)) std::abort();
  NullHost host;
  if (test_stores(stores, host).problems != 0) std::abort();
}

}  // namespace dn
