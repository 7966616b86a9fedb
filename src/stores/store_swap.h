// Putting a rebuilt copy of a store in place of the store, so that at every moment a whole
// store can be found. The copy is written to "A.DAT" and "A.IDX" and made durable; then the
// marker file "A.SWP" names the store it replaces; then the copy is renamed over the store,
// the data file first and the index last; then the marker goes. A start that finds the
// marker finishes the renames (the copy was complete when the marker was written); copies
// without a marker are unfinished work and leave the store as it was.
#pragma once

#include <string>

#include "platform/env.h"

namespace dn {

inline constexpr const char* kCopyData = "A.DAT";
inline constexpr const char* kCopyIndex = "A.IDX";
inline constexpr const char* kSwapMarker = "A.SWP";

// Replaces data_name/index_name in data_dir by the complete copy A.DAT/A.IDX. When this
// fails after the marker was written, the files are mixed until the next start finishes
// the swap: the caller must keep the store from being used (KeyedStore::block).
Status swap_in_copy(Env& env, const std::string& data_dir, const char* data_name,
                    const char* index_name);

// At start: completes a swap that an earlier run began and could not finish.
Status finish_interrupted_swap(Env& env, const std::string& data_dir);

}  // namespace dn
