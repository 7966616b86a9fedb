// The header of an index file as the store test and the reorganisation see it: read from
// the file and checked against its length (stores/index_shape.h), and the German sentence
// that says what does not fit.
//
// Threads: any; the File belongs to the caller.
#pragma once

#include <string>

#include "platform/env.h"
#include "stores/index_shape.h"

namespace dn {

// Reads the header word of `index` and its length. A file too short for a header is no
// error (Fit::no_header); a failing read or size is.
Status read_index_shape(File& index, std::size_t entry_size, IndexShape* out);

// For a damaged shape, e.g. "ARTIKEL.IDX ist beschädigt: der Kopf (-5) passt nicht zur Datei
// (Einträge: 3)." (index_name as given); empty for a sound one.
std::string describe_index_damage(const char* index_name, const IndexShape& shape);

}  // namespace dn
