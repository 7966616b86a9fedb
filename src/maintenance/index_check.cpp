/*
 * Reads an index file's length and header word and turns a damaged shape into its message text.
 */
#include "maintenance/index_check.h"

#include "platform/messages.h"
#include "stores/records.h"

namespace dn {

Status read_index_shape(File& index, std::size_t entry_size, IndexShape* out) {
  std::int64_t length = 0;
  Status s = index.size(&length);
  if (!s.ok()) return s;
  char header[4] = {};
  if (length >= 4) {
    s = index.read_exact(0, header, 4);
    if (!s.ok()) return s;
  }
  *out = index_shape(length, load_i32(header), entry_size);
  return {};
}

std::string describe_index_damage(const char* index_name, const IndexShape& shape) {
  switch (shape.fit) {
    case IndexShape::Fit::sound:
      break;
    case IndexShape::Fit::no_header:
      return header_missing_text(index_name);
    case IndexShape::Fit::negative_header:
      return header_mismatch_text(index_name, shape.header, shape.whole_entries);
    case IndexShape::Fit::short_file:
      // The header holds the last entry's index, so header 9 with 7 whole entries reports 3
      // missing.
      return missing_entries_text(
          index_name, static_cast<std::int64_t>(shape.header) + 1 - shape.whole_entries);
  }
  return {};
}

}  // namespace dn
