#include "import/text_saver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "import/article_import.h"
#include "stores/article_store.h"
#include "support/fault_env.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

// The POSIX Env behind a wrapper: texts are then stored at once, not behind.
class AtOnce final : public EnvWrapper {
 public:
  AtOnce() : EnvWrapper(posix_env()) {}
};

// A first delivery: thousands of articles with long texts of their own (some long enough
// to fill a batch alone), text blocks and insert texts.
std::string first_delivery() {
  std::string d;
  for (int i = 0; i < 6000; ++i) {
    const std::string n = std::to_string(100000 + i * 7);
    d += "A;N;" + n + ";;Artikel " + n + ";;1;0;Stck;100;;;;\n";
    d += "B;N;" + n + ";;;;;;;;;;\n";
    if (i % 3 != 0) d += "D;N;" + n + ";1;F;;Zeile eins~;2;F;;Zeile zwei;\n";
    if (i % 500 == 1)
      for (int k = 0; k < 400; ++k)
        d += "D;N;" + n + ";" + std::to_string(3 + k) + ";F;;lang;;;;\n";
    if (i % 100 == 0) d += "T;N;" + std::to_string(i) + ";;;;Block " + n + ";;;Zeile;\n";
    if (i % 250 == 0) d += "E;N;" + std::to_string(i) + ";;;;Wert $$$ mm;;;;\n";
  }
  return d;
}

// A second one that changes what the first stored: longer and shorter texts, deleted ones,
// renumbered articles that take their texts along, new ones.
std::string second_delivery() {
  std::string d;
  for (int i = 0; i < 6000; i += 5) {
    const std::string n = std::to_string(100000 + i * 7);
    switch (i % 4) {
      case 0:
        d += "D;A;" + n + ";1;F;;viel l\xe4ngere Zeile als vorher;2;F;;und noch eine;\n";
        break;
      case 1:
        d += "D;L;" + n + ";1;;;;;;;;\n";
        break;
      case 2:
        d += "A;X;" + n + ";;9" + n + ";\n";
        break;
      default:
        d += "A;N;8" + n + ";;neu;;1;0;Stck;5;;;;\nD;N;8" + n + ";1;F;;neu;;;;;\n";
    }
  }
  return d;
}

struct Outcome {
  Status status;
  std::int16_t result = 0;
};

// block: the size of the blocks the article and text data files are written in (0: their
// default), small ones to have many of them written by a thread.
Outcome import(Env& env, const test::TempDir& dir, const std::string& delivery,
               std::size_t block = 0) {
  dir.write("DATANORM.001", delivery);
  StoreSet stores(env, dir.path());
  EXPECT_TRUE(stores.open_stores().ok());
  if (block != 0) {
    stores.articles().keyed().data_file().set_block_size(block);
    stores.texts().keyed().data_file().set_block_size(block);
  }
  NullHost none;
  ImportState state;
  std::int16_t currency = 3;
  Outcome out;
  out.status = import_articles(stores, none, state, currency, dir.file("DATANORM.001"),
                               ArticleImportOptions{});
  out.result = state.result_code;
  return out;
}

// Stored behind (with the file read and the data files written on threads too), stored at
// once, or tried behind where no thread can be started: the same files.
TEST(TextSaver, TextsStoredBehindLandAsTextsStoredAtOnce) {
  test::TempDir behind, at_once, no_thread;
  AtOnce plain;
  test::NoThreadEnv threadless(posix_env());
  for (const std::string& delivery : {first_delivery(), second_delivery()}) {
    ASSERT_TRUE(import(posix_env(), behind, delivery, 64u << 10).status.ok());
    ASSERT_TRUE(import(plain, at_once, delivery).status.ok());
    ASSERT_TRUE(import(threadless, no_thread, delivery, 64u << 10).status.ok());
    for (const char* file : {kTextData, kTextIndex, kArticleData, kArticleIndex}) {
      EXPECT_SAME_BYTES(behind.read(file), at_once.read(file)) << file;
      EXPECT_SAME_BYTES(no_thread.read(file), at_once.read(file)) << file;
    }
  }
  EXPECT_GT(behind.read(kTextIndex).size(), 4000u * kTextEntrySize);
}

// Reads of TEXT.DAT fail, in an Env that lets texts be stored behind.
class TextReadsFail final : public EnvWrapper {
 public:
  TextReadsFail() : EnvWrapper(posix_env()) {}
  bool concurrent_calls() const override { return true; }
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    Status s = EnvWrapper::open_file(path, mode, out);
    if (s.ok() && path.ends_with(kTextData)) *out = std::make_unique<NoReads>(std::move(*out));
    return s;
  }

 private:
  class NoReads final : public FileWrapper {
   public:
    using FileWrapper::FileWrapper;
    Status read_at(std::int64_t, void*, std::size_t, std::size_t*) override {
      return Status::error(ErrorKind::io, path(), 5, Operation::read);
    }
  };
};

TEST(TextSaver, AFailureBehindEndsTheImportAndKeepsTheIndexFiles) {
  test::TempDir dir;
  ASSERT_TRUE(import(posix_env(), dir, first_delivery()).status.ok());
  const std::string text_index = dir.read(kTextIndex);
  const std::string article_index = dir.read(kArticleIndex);
  TextReadsFail env;
  const Outcome out = import(env, dir, second_delivery());
  EXPECT_EQ(out.status.kind(), ErrorKind::io) << out.status.to_string();
  EXPECT_EQ(out.result, kResultNotRead);
  EXPECT_SAME_BYTES(dir.read(kTextIndex), text_index);
  EXPECT_SAME_BYTES(dir.read(kArticleIndex), article_index);
}

}  // namespace
}  // namespace dn
