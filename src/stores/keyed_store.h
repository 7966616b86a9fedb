// The keyed-store component shared by the article, text, product-group and discount-group
// stores: a data file X.DAT that is a heap of records (new records are appended, nothing is
// moved or shrunk) and an index file X.IDX holding a signed 32-bit header (the last entry
// number, -1 when empty) and fixed-size entries sorted by key, each ending in the signed
// 32-bit offset of its record. docs/store_formats.md describes the files.
//
// Modes. In file mode the index file is the authority: every operation first makes sure the
// in-memory copy equals the file (reloading it only when the file changed on disk) and every
// change is written back at once. In memory mode the copy is the authority and the file is
// brought up to date by flush_index(). Index files are replaced atomically (a complete new
// file is renamed over the old one).
//
// The bytes behind the valid entries. An index file is never made shorter, and what stands
// behind its valid entries is what the store's writes leave there (index_tail.h): in file
// mode every change is a write; in memory mode the layout says when the index counts as
// written back (IndexWrites), and the file written by flush_index() holds behind its entries
// exactly the bytes those write-backs would have left, however seldom it is written.
//
// The data file. Records are read and written through the store's DataFile (data_file.h):
// between begin_bulk() and end_bulk() appended and rewritten records are collected and
// written in large blocks (appended ones possibly on a thread of the DataFile's own), and
// walks read through its window. Every index write first writes what is collected and
// makes the data file durable (DataFile::sync, once for all the records written since the
// last index write), so no index file names a record that is not safely in the data file.
//
// Errors. Every operation that touches a file returns a Status; an index write whose
// rename cannot be made durable (the sync of the directory fails) fails too, although the
// file then holds the new index, which the next use of a file-mode store reads. A damaged
// index (no header, a header below -1, shorter than its header promises) is loaded as far as
// it is whole and reported through damage() until it is loaded sound; nothing is ever read
// past a buffer. An index that loads empty because its negative header hides entries refuses
// changes where the layout says so (StoreLayout::keeps_hidden_entries): writing it would bury
// the entries a reorganisation can still recover.
//
// Threads: one thread at a time (the background write is the DataFile's own business).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/env.h"
#include "stores/data_file.h"
#include "stores/entry_index.h"
#include "stores/index_tail.h"

namespace dn {

// When a store's index counts as written back while the store is in memory mode.
enum class IndexWrites {
  // After every change, as a store without a memory mode rewrites its index in place (texts,
  // product groups, discount groups).
  each_change,
  // At flush_index() and mark_write_back() only (the article store).
  at_flush,
};

struct StoreLayout {
  const char* index_name;  // "ARTIKEL.IDX"
  const char* data_name;   // "ARTIKEL.DAT"
  std::size_t entry_size;  // bytes per index entry, the offset being the last four
  std::size_t key_width;   // leading bytes of the entry that form the key
  bool whole_field_keys;   // true: all key bytes compare (a NUL does not end the key)
  IndexWrites writes = IndexWrites::each_change;
  // An index whose negative header hides entries (index_shape.h): true, every change is
  // refused until a reorganisation has recovered them (the article and text stores, whose
  // entries nothing else brings back); false, the next change starts the store anew (the
  // product-group and discount-group stores, filled again by their imports).
  bool keeps_hidden_entries = false;
};

class KeyedStore {
 public:
  KeyedStore(Env& env, std::string data_dir, StoreLayout layout);
  KeyedStore(const KeyedStore&) = delete;
  KeyedStore& operator=(const KeyedStore&) = delete;

  const StoreLayout& layout() const { return layout_; }
  Env& env() { return env_; }
  const std::string& data_dir() const { return data_dir_; }
  std::string index_path() const { return data_dir_ + layout_.index_name; }
  std::string data_path() const { return data_dir_ + layout_.data_name; }

  // Start-up: when the index file is missing, creates both files (the data file emptied,
  // the index holding the header -1); then loads the index.
  Status create_or_open();

  bool in_memory() const { return in_memory_; }
  void set_in_memory(bool on) { in_memory_ = on; }

  // File mode: reloads the copy when the index file changed on disk. Memory mode: nothing.
  Status refresh();
  // Reloads the copy from the file unconditionally (after the files were replaced).
  Status reload();

  std::int32_t last() const { return index_.size() - 1; }
  const EntryIndex& entries() const { return index_; }
  const char* entry(std::int32_t pos) const { return index_.at(pos); }
  std::int64_t entry_offset(std::int32_t pos) const;

  int compare(const char* a, const char* b) const;

  // Finds an entry whose key equals `key` (key_width bytes). Among equal keys the position
  // is the one the shared find probe gives. File mode refreshes first; a failed refresh
  // gives false with the Status in *error (when given).
  bool find(const char* key, std::int32_t* position, Status* error = nullptr);

  // Finds the entry whose bytes equal `entry`, key and offset: among equal keys the one that
  // names the same record. False when there is none (or the refresh fails: *error set).
  bool find_entry(const char* entry, std::int32_t* position, Status* error);

  // Inserts a record (refused with the damage() Status while hidden entries are kept): its
  // bytes (part1 followed by part2) go to the end of the data file,
  // or to offset 0 when the store is empty (the data file is then cut to nothing first;
  // in memory mode an index file that still names records is first written emptied, so
  // that no entry ever names a record of the cut file); its entry (key bytes + offset) goes
  // to the position of the insert rule, returned in *position. With `replace` >= 0 the entry
  // at that position is removed first (a changed key): in the same index write, unless the
  // store is empty without it. File mode rewrites the index once.
  Status insert(const char* key, const void* part1, std::size_t n1, const void* part2,
                std::size_t n2, std::int32_t* position, std::int32_t replace = -1);
  // Removes the entry at position (0 <= position <= last()); the record stays as dead space.
  Status remove(std::int32_t position);
  // Removes every entry: the header becomes -1, the bytes behind it stay. Entries hidden by
  // a damaged header are given up with the rest.
  Status remove_all();
  // Makes both files anew as a missing store is made at start: the index file holds only
  // the header -1 (4 bytes), the data file is empty, and so is the copy. The index goes
  // first (replaced whole), so an interruption leaves an empty store with dead space
  // behind it, never an entry without its record.
  Status make_empty();
  // Writes the header and all entries of the copy to the index file, and behind them the
  // bytes the store's writes leave there; in memory mode it is a write-back of its own.
  Status flush_index();
  // Memory mode, IndexWrites::at_flush: the index counts as written back here (the article
  // import at the end of every file of a set). Nothing is written now; the next
  // flush_index() writes the bytes this write-back leaves behind the entries. Otherwise
  // nothing happens.
  void mark_write_back();
  // True while memory mode holds changes that the index file does not.
  bool has_unwritten_changes() const { return dirty_; }

  // Reads the record of the entry at `position` (n bytes at its offset, at most 512) and
  // copies the entry to entry_out. False when the position is outside 0..last() (nothing
  // read, *error untouched) or the read fails or n is larger (*error set; buf untouched).
  bool read_entry_record(std::int32_t position, void* buf, std::size_t n, char* entry_out,
                         Status* error);

  // Record access in the data file (data_file.h). Writes are refused once the store is
  // blocked.
  Status read_data(std::int64_t offset, void* buf, std::size_t n) {
    return data_.read(offset, buf, n);
  }
  Status read_data_some(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) {
    return data_.read_some(offset, buf, n, got);
  }
  Status write_data(std::int64_t offset, const void* buf, std::size_t n) {
    if (!blocked_.ok()) return blocked_;
    return data_.write(offset, buf, n);
  }
  Status data_length(std::int64_t* out) { return data_.length(out); }
  DataFile& data_file() { return data_; }

  void begin_bulk() { data_.begin_bulk(); }
  Status end_bulk() { return data_.end_bulk(); }
  // Flushes and closes the data file (before files are renamed, and at the end).
  Status close_files() { return data_.close(); }

  // Refuses every further operation with `why` (files left mixed by a swap that only the
  // next start can finish).
  void block(const Status& why) { blocked_ = why; }

  // Damage found while loading the index (ok when none).
  const Status& damage() const { return damage_; }

 private:
  // Where the first entry whose key is not below a key stands: its position, and its chunk
  // and slot in the copy (behind the last entry: the last chunk and its length). Valid until
  // the copy changes.
  struct Place {
    std::int32_t position = 0;
    std::size_t chunk = 0;
    std::int32_t slot = 0;
  };
  // The search, remembered for the next call with the same key.
  Place lower_bound(const char* key) const;
  Place search_lower_bound(const char* key) const;
  // The entry at a place and the one behind it; null past the end.
  const char* entry_at(const Place& place) const;
  const char* entry_after(const Place& place) const;
  // The copy, for a change at `position` and above: forgets the remembered search, and keeps
  // what the last write-back held from there on when that is still to be written.
  EntryIndex& changed_index(std::int32_t position);
  // True when every change counts as written back at once (file mode, or each_change).
  bool writes_each_change() const {
    return !in_memory_ || layout_.writes == IndexWrites::each_change;
  }
  // A write-back now: the bytes behind the entries become those it leaves.
  void settle_tail();
  // The change just made counts as written back (every change, where each one is).
  void count_as_written();
  Status load_index();
  Status write_index_file();

  static constexpr std::size_t kMaxEntrySize = 32;  // room for the largest entry (22 bytes)

  Env& env_;
  std::string data_dir_;
  StoreLayout layout_;
  EntryIndex index_;
  // The last lower bound searched; any change of the copy forgets it.
  mutable char memo_key_[32] = {};
  mutable Place memo_place_;
  mutable bool memo_valid_ = false;
  bool in_memory_ = false;
  bool loaded_ = false;
  bool dirty_ = false;           // memory-mode changes not yet in the index file
  std::int32_t disk_last_ = -1;  // last entry number of the index file as loaded or written
  // What the index file holds behind the valid entries, as of the last write-back.
  IndexTail tail_;
  // IndexWrites::at_flush in memory mode: the number of entries at the last write-back; the
  // copy's entries below kept_from_ are still those it wrote, and kept_ holds its entries
  // from kept_from_ up to written_count_, the highest first.
  std::int32_t written_count_ = 0;
  std::int32_t kept_from_ = 0;
  std::string kept_;
  FileStamp index_stamp_;
  Status damage_;
  // damage_ while the index hides entries that changes would bury; ok otherwise.
  Status keep_hidden_;
  Status blocked_;

  DataFile data_;
};

}  // namespace dn
