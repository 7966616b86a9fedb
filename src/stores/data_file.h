// The data file of a store (X.DAT, or a file read like one): bytes read and written at
// offsets, with the caching that makes bulk work and long walks cheap. Which record lies
// where is the index's business (keyed_store.h); this class only moves bytes.
//
// Reads go through a window kept in memory. A file of at most 1 MB is read whole at the
// first read that misses the window; reads whose offsets ascend (a walk in index order over
// records stored in that order) get a window ahead of them that starts at 4 KB and doubles
// up to 256 KB while the walk goes on; any other read goes to the file. Writes through this
// object keep the window current.
//
// Bulk work. Between begin_bulk() and end_bulk(), bytes appended at the end are collected
// and written in blocks (8 MB unless set_block_size() says otherwise), and bytes written
// over the file in place are collected and written back in 64 KB pieces of the file at the
// end of the bulk work, at flush(), or once a block's worth has been collected. Reads see
// every collected byte. Where the Env allows it (Env::concurrent_calls), a full block of
// appended bytes is written by a thread of its own while the work goes on; every other use
// of the file that needs it waits for that write first. When no thread can be started, the
// block is written at once.
//
// Failure. Every call that touches the file returns a Status. An append block that fails,
// on the thread or here, gives up the appended bytes from that block on (and the in-place
// writes among them); the failure is returned by the call that wrote or waited. Appended
// bytes are named by no index before flush() or sync() has written them, so what is given
// up is dead space at worst.
//
// Durability. sync() writes everything collected and then, when anything reached the file
// since the last sync, makes the file durable: one sync for a whole bulk work however many
// blocks it wrote. An index that names records is made durable only after it.
//
// Ownership: owns its File, opened at the first use and closed by close() or the
// destructor (which writes what is collected; a failure there is given up unreported, as
// bytes no index names). The Env must outlive the object.
// Threads: one thread at a time; the writing thread is the object's own and is joined by
// every call that needs the file's bytes or its end, by close() and by the destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"

namespace dn {

class DataFile {
 public:
  enum class Access {
    read,    // reading only
    change,  // reading and writing; a file that cannot be opened for writing is read only
  };

  DataFile(Env& env, std::string path, Access access = Access::change);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  const std::string& path() const { return path_; }

  // Opens the file unless it is open (every other call does so when it needs to).
  Status open();
  // The length of the file with every collected appended byte.
  Status length(std::int64_t* out);

  // Reads up to n bytes at offset; *got is short only at the end of the file.
  Status read_some(std::int64_t offset, void* buf, std::size_t n, std::size_t* got);
  // Reads exactly n bytes: damaged when the file ends before.
  Status read(std::int64_t offset, void* buf, std::size_t n);
  // Writes n bytes at offset (at or before the end; behind it the gap is zero bytes).
  Status write(std::int64_t offset, const void* buf, std::size_t n);

  void begin_bulk() { bulk_ = true; }
  // Ends bulk work: writes what is collected.
  Status end_bulk();
  // The size of an append block (tests use small ones to reach the thread with little data).
  void set_block_size(std::size_t bytes) { block_size_ = bytes; }

  // Writes everything collected.
  Status flush();
  // flush(), then makes the file durable when anything reached it since the last sync.
  Status sync();
  // Cuts the file to nothing, dropping whatever is collected.
  Status discard();
  // flush(), then closes the file; the next use opens it again and sees its length afresh.
  Status close();
  // Drops the file as it is: what is collected or in flight is not written (the file is
  // about to be made anew). Closes the file.
  void abandon();

 private:
  // A piece of the file rewritten in place during bulk work, not yet written back.
  struct Overwrite {
    std::int64_t offset;
    std::size_t size;
    std::size_t at;  // where its bytes start in overwrite_bytes_
  };

  // The read of a walk, made first so that it costs little more than the copy: true when
  // the window holds the n bytes at offset and no collected in-place write covers any of
  // them.
  bool from_window(std::int64_t offset, void* buf, std::size_t n);
  Status read_some_outside(std::int64_t offset, void* buf, std::size_t n, std::size_t* got);
  Status read_outside(std::int64_t offset, void* buf, std::size_t n);
  Status write_through(std::int64_t offset, const void* buf, std::size_t n);
  void update_window(std::int64_t offset, const void* buf, std::size_t n);
  Status read_through_window(std::int64_t offset, void* buf, std::size_t n, std::size_t* got);
  // Hands the collected appended bytes to the writing thread, or writes them here when the
  // Env does not allow it or no thread can be started.
  Status write_pending_behind();
  // Waits for the writing thread; its failure gives up what had not reached the file.
  Status wait_for_writer();
  Status cache_overwrite(std::int64_t offset, const void* buf, std::size_t n);
  void overlay_overwrites(std::int64_t offset, char* buf, std::size_t n);
  std::vector<Overwrite>::iterator first_overwrite_ending_after(std::int64_t offset);
  Status flush_overwrites();
  // After a failed write: the end is what the file holds now.
  void forget_lost_bytes();

  Env& env_;
  const std::string path_;
  const Access access_;
  std::size_t block_size_;

  std::unique_ptr<File> file_;
  bool writable_ = false;
  std::int64_t disk_end_ = 0;  // length of the file on disk, the bytes in flight too
  bool unsynced_ = false;      // bytes reached the file (or are in flight) since the last sync
  bool bulk_ = false;
  std::string pending_;  // appended bytes not yet on disk, starting at disk_end_
  // The background write of `in_flight_`; its outcome in `in_flight_status_` once joined.
  std::thread writer_;
  std::string in_flight_;
  Status in_flight_status_;
  // Bulk work: pieces rewritten in place, until they are written back; sorted by offset,
  // never overlapping, their bytes kept one behind the other in overwrite_bytes_.
  std::vector<Overwrite> overwrites_;
  std::string overwrite_bytes_;
  // Read window over the file; kept current by every write.
  std::string window_;
  std::int64_t window_start_ = -1;
  std::int64_t last_read_end_ = -1;
  std::size_t window_ahead_;  // size of the next window of an ascending walk
};

}  // namespace dn
