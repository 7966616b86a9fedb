/*
 * Carries out the swap of a rebuilt store copy and recovers it at start. swap_in_copy makes the
 * marker durable before any rename. finish, shared with start-up recovery, does the renames, syncs
 * the directory and only then removes the marker.
 */
#include "stores/store_swap.h"

namespace dn {

namespace {

Status finish(Env& env, const std::string& dir, const std::string& data_name,
              const std::string& index_name) {
  // Each rename runs only if its copy still exists, so a rerun after a crash between the two
  // renames completes just the index.
  if (env.file_exists(dir + kCopyData)) {
    Status s = env.rename_file(dir + kCopyData, dir + data_name);
    if (!s.ok()) return s;
  }
  if (env.file_exists(dir + kCopyIndex)) {
    Status s = env.rename_file(dir + kCopyIndex, dir + index_name);
    if (!s.ok()) return s;
  }
  Status s = env.sync_dir(dir);
  if (!s.ok()) return s;
  return env.remove_file(dir + kSwapMarker);
}

}  // namespace

Status swap_in_copy(Env& env, const std::string& data_dir, const char* data_name,
                    const char* index_name) {
  Status s = write_whole_file(env, data_dir + kSwapMarker,
                              std::string(data_name) + "\n" + index_name + "\n");
  if (s.ok()) {
    std::unique_ptr<File> marker;
    s = env.open_file(data_dir + kSwapMarker, OpenMode::read, &marker);
    if (s.ok()) s = marker->sync();
  }
  if (s.ok()) s = env.sync_dir(data_dir);
  // No rename has happened yet, so the store is untouched; the marker is removed, as far as that
  // works, so that the next start leaves the store alone.
  if (!s.ok()) {
    (void)env.remove_file(data_dir + kSwapMarker);
    return s;
  }
  return finish(env, data_dir, data_name, index_name);
}

Status finish_interrupted_swap(Env& env, const std::string& data_dir) {
  std::string marker;
  Status s = read_whole_file(env, data_dir + kSwapMarker, &marker);
  if (s.kind() == ErrorKind::not_found) return {};
  if (!s.ok()) return s;
  // "TEXT.DAT\nTEXT.IDX\n" gives data_name "TEXT.DAT" and index_name "TEXT.IDX"; without a
  // newline, index_name stays empty and the marker counts as unknown.
  const std::size_t nl = marker.find('\n');
  const std::string data_name = marker.substr(0, nl);
  const std::string index_name = nl == std::string::npos
                                     ? std::string()
                                     : marker.substr(nl + 1, marker.find('\n', nl + 1) - nl - 1);
  const bool known = (data_name == "ARTIKEL.DAT" && index_name == "ARTIKEL.IDX") ||
                     (data_name == "TEXT.DAT" && index_name == "TEXT.IDX") ||
                     (data_name == "RABATT.DAT" && index_name == "RABATT.IDX");
  if (!known) {
    // Not a marker this program wrote: leave the store alone.
    return env.remove_file(data_dir + kSwapMarker);
  }
  return finish(env, data_dir, data_name, index_name);
}

}  // namespace dn
