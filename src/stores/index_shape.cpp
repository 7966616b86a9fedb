/*
 * Sets an index file's header word against the whole entries behind its four bytes, picking the
 * fit from which the reader and repair counts follow.
 */
#include "stores/index_shape.h"

namespace dn {

std::int64_t IndexShape::valid_entries() const {
  switch (fit) {
    case Fit::sound:
      return static_cast<std::int64_t>(header) + 1;
    case Fit::short_file:
      return whole_entries;
    case Fit::no_header:
    case Fit::negative_header:
      break;
  }
  return 0;
}

std::int64_t IndexShape::readable_entries() const {
  return fit == Fit::negative_header ? whole_entries : valid_entries();
}

IndexShape index_shape(std::int64_t file_size, std::int32_t header, std::size_t entry_size) {
  IndexShape shape;
  if (file_size < 4) {
    shape.fit = IndexShape::Fit::no_header;
    return shape;
  }
  shape.header = header;
  shape.whole_entries = (file_size - 4) / static_cast<std::int64_t>(entry_size);
  if (header < -1) {
    shape.fit = IndexShape::Fit::negative_header;
  } else if (static_cast<std::int64_t>(header) + 1 > shape.whole_entries) {
    shape.fit = IndexShape::Fit::short_file;
  }
  return shape;
}

}  // namespace dn
