// The four stores of one data directory, opened together at start.
//
// Threads: one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/env.h"
#include "platform/status.h"

namespace dn {

class ArticleStore;
class TextStore;
class GroupStore;
class DiscountStore;

// For the length of a walk that only reads (search, export, stepping): every store works on
// its in-memory copy, so no lookup looks at the index files again. A store in file mode is
// first brought up to date with its index file; when that fails, status() says why, and
// the copy is what it was. The modes are restored at the end of the scope.
class ScanScope {
 public:
  explicit ScanScope(class StoreSet& stores);
  ~ScanScope();
  ScanScope(const ScanScope&) = delete;
  ScanScope& operator=(const ScanScope&) = delete;

  // The first store that could not be brought up to date (ok when all were).
  const Status& status() const { return status_; }

 private:
  class StoreSet& stores_;
  bool modes_[4];
  Status status_;
};

class StoreSet {
 public:
  // data_dir ends with '/'. Nothing is opened yet.
  StoreSet(Env& env, std::string data_dir);
  ~StoreSet();

  // Finishes an interrupted swap of a reorganisation, creates every store whose index file
  // is missing (both files; index FF FF FF FF, data file empty), loads the indexes and
  // switches the article store to memory mode. A store that cannot be opened or created
  // gives a failing Status naming the file; the other stores are still opened. A damaged
  // index is no failure: it is loaded as far as it is whole and reported by damage().
  Status open_stores();
  // Deletes all data: the four stores are made empty in the order articles, discount
  // groups, texts, product groups, each as open_stores creates a missing one (index FF FF
  // FF FF, data file empty), and their copies in memory with them. The article store keeps
  // its mode. Stops at the first store that fails and returns why (ok otherwise); the
  // stores before it are empty, the ones after it untouched.
  Status delete_all_data();
  // The first damage found while loading the indexes (ok when none).
  Status damage() const;

  ArticleStore& articles() { return *articles_; }
  TextStore& texts() { return *texts_; }
  GroupStore& groups() { return *groups_; }
  DiscountStore& discounts() { return *discounts_; }
  Env& env() { return env_; }
  const std::string& data_dir() const { return data_dir_; }

 private:
  Env& env_;
  std::string data_dir_;
  std::unique_ptr<ArticleStore> articles_;
  std::unique_ptr<TextStore> texts_;
  std::unique_ptr<GroupStore> groups_;
  std::unique_ptr<DiscountStore> discounts_;
};

}  // namespace dn
