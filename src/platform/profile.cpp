/*
 * Reads and writes keys of an INI-style profile file by rescanning the whole text each time.
 * split_lines cuts the text into lines that keep their line-end positions. find_key then locates
 * the first section whose name matches case-insensitively, that section's last non-blank line, and
 * the first matching key in it. A read trims the value and drops one pair of matching quotes, and
 * profile_get_int takes the value's leading integer. A write rebuilds the text in edited, keeping
 * the file's own line-end style, and write_replacing stores the result through a temporary file, a
 * sync and a rename.
 */
#include "platform/profile.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/number_text.h"

namespace dn {

namespace {

// split_lines cuts at line feeds, so none reaches here; a stray carriage return is trimmed like a
// space.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// ASCII-only lowering, independent of the locale, so letters outside ASCII compare byte for byte.
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Section and key names match case-insensitively in ASCII, e.g. "Fenster" matches "FENSTER".
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// One line of the file: [begin, end) is its text, [end, next) its line end (empty for a
// last line without one).
struct Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

// A CR just before the LF counts as line end, not text, so CR LF and LF files give the same line
// texts. For example, "a\r\nb" gives {0,1,3} and {3,4,4}. An empty text gives no lines, and a
// final LF starts no empty last line.
std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) {
      lines.push_back({pos, text.size(), text.size()});
      break;
    }
    std::size_t end = lf > pos && text[lf - 1] == '\r' ? lf - 1 : lf;
    lines.push_back({pos, end, lf + 1});
    pos = lf + 1;
  }
  return lines;
}

// The section name of a header line, if the line is one.
std::optional<std::string_view> section_name(std::string_view line) {
  // Text after the closing bracket is ignored, and a line without ']' is not a header. "[ Fenster
  // ]" gives "Fenster".
  line = trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// The key of a key line and the offset just past its '=' within the line.
struct KeyLine {
  std::string_view key;
  std::size_t value_offset;
};

std::optional<KeyLine> key_line(std::string_view line) {
  std::string_view t = trim(line);
  // Lines starting with ';' are comments, and lines starting with '[' are left to section_name,
  // even when they contain '='.
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  // The '=' is searched in the untrimmed line, so value_offset counts from the line's begin, as
  // edited and profile_get_string expect.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // The key ends at the first '=', so a value may itself contain '='.
  std::string_view key = trim(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, eq + 1};
}

// Where a key lives in a file, as far as it was found.
struct Lookup {
  std::vector<Line> lines;
  std::optional<std::size_t> section;  // header line of the first matching section
  std::size_t last_filled = 0;         // last non-empty line of that section
  std::optional<std::size_t> key;      // the key line within it
  std::size_t value_offset = 0;        // offset of the value within the key line
};

// Only the first section of the given name is searched: a key that appears only in a later section
// of the same name is never found. The scan goes on past the key to the section's end, to find the
// section's last non-blank line.
Lookup find_key(std::string_view text, std::string_view section, std::string_view key) {
  Lookup found;
  found.lines = split_lines(text);
  for (std::size_t i = 0; i < found.lines.size(); ++i) {
    std::string_view line =
        text.substr(found.lines[i].begin, found.lines[i].end - found.lines[i].begin);
    if (auto name = section_name(line)) {
      // Any header after the matching one ends the search, even one with the same name.
      if (found.section) break;  // the first matching section has ended
      if (same_name(*name, section)) {
        found.section = i;
        found.last_filled = i;
      }
      continue;
    }
    if (!found.section) continue;
    if (!trim(line).empty()) found.last_filled = i;
    // A repeated key later in the section is passed over, so reads and writes both use the first
    // occurrence.
    if (found.key) continue;
    if (auto k = key_line(line); k && same_name(k->key, key)) {
      found.key = i;
      found.value_offset = k->value_offset;
    }
  }
  return found;
}

// Follows the first line end in the text. A text without any LF, including a new empty file, gets
// CR LF.
std::string_view line_end_of(std::string_view text) {
  std::size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return "\r\n";
  return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

bool has_any(std::string_view s, std::string_view chars) {
  return s.find_first_of(chars) != std::string_view::npos;
}

std::string edited(const std::string& old, std::string_view section, std::string_view key,
                   std::string_view value) {
  Lookup at = find_key(old, section, key);
  std::string_view eol = line_end_of(old);
  std::string key_text = std::string(key) + "=" + std::string(value);

  // Existing key: only the bytes between its '=' and the line end are replaced, so the key's
  // spelling, any blanks before '=' and the line end stay as they were.
  if (at.key) {
    const Line& line = at.lines[*at.key];
    std::string out = old.substr(0, line.begin + at.value_offset);
    out += value;
    out += old.substr(line.end);
    return out;
  }
  // Section without the key: the new line goes after the section's last non-blank line, so blank
  // lines before the next section stay below the new key.
  if (at.section) {
    const Line& line = at.lines[at.last_filled];
    std::string out = old.substr(0, line.next);
    if (line.next == line.end) out += eol;  // that line was the last and had no line end
    out += key_text;
    out += eol;
    out += old.substr(line.next);
    return out;
  }
  // No matching section: a new one is appended at the end of the text, after an empty line when
  // the last line has text.
  std::string out = old;
  if (!out.empty()) {
    const Line& last = at.lines.back();
    if (last.next == last.end) out += eol;
    if (!trim(std::string_view(old).substr(last.begin, last.end - last.begin)).empty()) {
      out += eol;  // an empty line between sections
    }
  }
  out += "[" + std::string(section) + "]";
  out += eol;
  out += key_text;
  out += eol;
  return out;
}

// The result keeps the trailing slash; a path without '/' gives an empty string.
std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The bytes go to path + ".tmp" and are synced there, and the temporary file is closed before it
// is renamed over path. A failure before the rename leaves path as it was. The directory is synced
// last so that the rename itself is stored.
Status write_replacing(Env& env, const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  Status s;
  {
    std::unique_ptr<File> file;
    s = env.open_file(temp, OpenMode::create, &file);
    if (s.ok()) s = file->write_at(0, bytes.data(), bytes.size());
    if (s.ok()) s = file->sync();
  }  // closed before the rename
  if (s.ok()) s = env.rename_file(temp, path);
  if (!s.ok()) {
    // The temporary file is removed after a failed step, and the status of that removal is
    // dropped, so the caller sees the first failure.
    if (env.file_exists(temp)) env.remove_file(temp);
    return s;
  }
  return env.sync_dir(directory_of(path));
}

}  // namespace

// Any read failure, a missing file included, and an absent key give the default. A present key
// with an empty value gives an empty string.
std::string profile_get_string(Env& env, const std::string& path, std::string_view section,
                               std::string_view key, std::string_view default_value) {
  std::string text;
  if (!read_whole_file(env, path, &text).ok()) return std::string(default_value);
  Lookup at = find_key(text, section, key);
  if (!at.key) return std::string(default_value);
  const Line& line = at.lines[*at.key];
  std::string_view value = trim(std::string_view(text).substr(
      line.begin + at.value_offset, line.end - line.begin - at.value_offset));
  // One pair of matching single or double quotes is stripped, and the inside is not trimmed again,
  // e.g. "\" a \"" gives " a ".
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::int32_t profile_get_int(Env& env, const std::string& path, std::string_view section,
                             std::string_view key, std::int32_t default_value) {
  std::string text = profile_get_string(env, path, section, key, "");
  // An absent key, an empty value and an empty quoted value all read as empty here and give the
  // default. Text without leading digits gives 0, and values beyond 32 bits are clamped.
  if (text.empty()) return default_value;
  std::int32_t value = 0;
  read_leading_int(text, &value);  // no digits: 0, as Windows gives
  return value;
}

Status profile_write_string(Env& env, const std::string& path, std::string_view section,
                            std::string_view key, std::string_view value) {
  // Rejects text that would not read back as written. A line end would split the line, ']' would
  // end the header early, '=' in the key would move the split, and a key starting with ';' or '['
  // would read as a comment or a header.
  if (trim(section).empty() || trim(key).empty() || has_any(section, "]\r\n") ||
      has_any(key, "=\r\n") || has_any(value, "\r\n") || trim(key).front() == ';' ||
      trim(key).front() == '[') {
    return Status::error(ErrorKind::bad_input, path, 0, "unusable profile name or value");
  }
  std::string old;
  Status s = read_whole_file(env, path, &old);
  if (!s.ok()) {
    // A missing file counts as empty, so the first write creates it with one section; any other
    // read failure stops the write.
    if (s.kind() != ErrorKind::not_found) return s;
    old.clear();
  }
  return write_replacing(env, path, edited(old, section, key, value));
}

}  // namespace dn
