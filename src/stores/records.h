// The byte layouts of the records and index entries of the four stores, and of the text
// key. The layouts are the contract with every other program that reads these files:
// little-endian integers, Windows-1252 text, NUL-terminated zero-filled fields.
// docs/store_formats.md describes each file with a worked example.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dn {

// A text or byte field of a record: offset and width in bytes.
struct FieldSpec {
  std::size_t offset;
  std::size_t width;
};

// Little-endian integer access on raw bytes (the host is little-endian; memcpy keeps
// unaligned fields defined).
static_assert(std::endian::native == std::endian::little, "store files are little-endian");
inline std::int32_t load_i32(const char* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void store_i32(char* p, std::int32_t v) {
  std::memcpy(p, &v, 4);
}
inline std::int16_t load_i16(const char* p) {
  std::int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void store_i16(char* p, std::int16_t v) {
  std::memcpy(p, &v, 2);
}

// A NUL-terminated string inside a fixed field: the bytes up to the first NUL, at most the
// field's width.
inline std::string_view field_text(const char* p, std::size_t width) {
  const void* nul = std::memchr(p, 0, width);
  return {p, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - p) : width};
}
// Copies at most max_chars characters of s into the field and zero-fills the rest of it.
inline void set_field_text(char* p, std::size_t width, std::string_view s, std::size_t max_chars) {
  std::size_t n = s.size();
  if (n > max_chars) n = max_chars;
  if (n > width) n = width;
  std::memcpy(p, s.data(), n);
  std::memset(p + n, 0, width - n);
}

// ---------------------------------------------------------------- ARTIKEL.DAT / .IDX
namespace article_field {
inline constexpr FieldSpec number{0, 16};
inline constexpr FieldSpec type{16, 41};
inline constexpr FieldSpec main_group{57, 3};
inline constexpr FieldSpec product_group{60, 11};
inline constexpr FieldSpec short_text1{71, 41};
inline constexpr FieldSpec short_text2{112, 41};
inline constexpr FieldSpec unit{153, 5};
inline constexpr FieldSpec supplier{158, 21};
inline constexpr FieldSpec catalogue_page{179, 9};
inline constexpr FieldSpec discount_group{188, 5};
inline constexpr FieldSpec long_text_key{193, 9};
inline constexpr std::size_t flags = 202;
inline constexpr std::size_t has_own_text = 204;  // int32
inline constexpr std::size_t price_unit = 208;    // int16
inline constexpr std::size_t gross_price = 210;   // int32
inline constexpr std::size_t net_price = 214;     // int32
inline constexpr FieldSpec discount_text{218, 41};
inline constexpr std::size_t copper_kind = 259;    // char
inline constexpr std::size_t copper_base = 260;    // int16
inline constexpr std::size_t copper_weight = 262;  // float
inline constexpr FieldSpec ean{266, 14};
inline constexpr FieldSpec group_key{57, 14};  // main group + product group
}  // namespace article_field

inline constexpr std::size_t kArticleRecordSize = 302;
inline constexpr std::size_t kArticleEntrySize = 20;
inline constexpr std::size_t kArticleKeySize = 16;

// The 302-byte article record; producers start from the all-zero record.
struct ArticleRecord {
  std::array<char, kArticleRecordSize> bytes{};

  std::string_view text(FieldSpec f) const { return field_text(bytes.data() + f.offset, f.width); }
  void set_text(FieldSpec f, std::string_view s) {
    set_field_text(bytes.data() + f.offset, f.width, s, f.width - 1);
  }
  // The main group has no terminator of its own when all three characters are used.
  std::string_view main_group() const { return text(article_field::main_group); }
  void set_main_group(std::string_view s) { set_field_text(bytes.data() + 57, 3, s, 3); }
  std::string_view number() const { return text(article_field::number); }

  std::int32_t i32(std::size_t off) const { return load_i32(bytes.data() + off); }
  void set_i32(std::size_t off, std::int32_t v) { store_i32(bytes.data() + off, v); }
  std::int16_t i16(std::size_t off) const { return load_i16(bytes.data() + off); }
  void set_i16(std::size_t off, std::int16_t v) { store_i16(bytes.data() + off, v); }

  std::int32_t gross_price() const { return i32(article_field::gross_price); }
  std::int32_t net_price() const { return i32(article_field::net_price); }
  std::int16_t price_unit() const { return i16(article_field::price_unit); }
  std::int32_t has_own_text() const { return i32(article_field::has_own_text); }
  char copper_kind() const { return bytes[article_field::copper_kind]; }
  std::int16_t copper_base() const { return i16(article_field::copper_base); }
  float copper_weight() const {
    float f;
    std::memcpy(&f, bytes.data() + article_field::copper_weight, 4);
    return f;
  }
  void set_copper_weight(float f) {
    std::memcpy(bytes.data() + article_field::copper_weight, &f, 4);
  }

  void clear() { bytes.fill(0); }
  bool operator==(const ArticleRecord&) const = default;
};

// ---------------------------------------------------------------- TEXT.DAT / .IDX
inline constexpr std::size_t kTextKeySize = 20;
inline constexpr std::size_t kTextEntrySize = 22;
inline constexpr std::size_t kTextKeyStringSize = 17;  // marker, 15-character number, NUL
inline constexpr std::size_t kTextBufferSize = 64400;  // text_block, long_text, assembly
inline constexpr std::int32_t kMaxTextBody = 32767;    // body length incl. its NUL

inline constexpr char kOwnTextMarker = '}';
inline constexpr char kTextBlockMarker = '{';
inline constexpr char kInsertTextMarker = '|';

// The 20-byte text key that heads every text in TEXT.DAT.
struct TextKey {
  std::array<char, kTextKeySize> bytes{};

  char marker() const { return bytes[0]; }
  std::string_view number() const { return field_text(bytes.data() + 1, 15); }
  // Marker and at most 15 characters of the number; the rest zero-filled.
  void set(char marker, std::string_view number) {
    bytes.fill(0);
    bytes[0] = marker;
    set_field_text(bytes.data() + 1, 15, number, 15);
  }
  char processing_code() const { return bytes[17]; }
  void set_processing_code(char c) { bytes[17] = c; }
  std::int16_t body_length() const { return load_i16(bytes.data() + 18); }
  void set_body_length(std::int16_t n) { store_i16(bytes.data() + 18, n); }
  std::string_view key_string() const { return field_text(bytes.data(), kTextKeyStringSize); }
  void clear() { bytes.fill(0); }
  bool operator==(const TextKey&) const = default;
};

// ---------------------------------------------------------------- WARENGR.DAT / .IDX
inline constexpr std::size_t kGroupRecordSize = 56;
inline constexpr std::size_t kGroupEntrySize = 18;
inline constexpr std::size_t kGroupKeySize = 14;

struct GroupRecord {
  std::array<char, kGroupRecordSize> bytes{};
  // All 14 key bytes take part in comparisons (a NUL does not end the key).
  const char* key() const { return bytes.data(); }
  std::string_view name() const { return field_text(bytes.data() + 14, 41); }
  void set_name(std::string_view s) { set_field_text(bytes.data() + 14, 41, s, 40); }
  void clear() { bytes.fill(0); }
  bool operator==(const GroupRecord&) const = default;
};

// ---------------------------------------------------------------- RABATT.DAT / .IDX
inline constexpr std::size_t kDiscountRecordSize = 52;
inline constexpr std::size_t kDiscountEntrySize = 10;
inline constexpr std::size_t kDiscountKeySize = 5;

struct DiscountRecord {
  std::array<char, kDiscountRecordSize> bytes{};
  std::string_view group() const { return field_text(bytes.data(), 5); }
  void set_group(std::string_view s) { set_field_text(bytes.data(), 5, s, 4); }
  std::uint8_t kind() const { return static_cast<std::uint8_t>(bytes[5]); }
  void set_kind(std::uint8_t k) { bytes[5] = static_cast<char>(k); }
  std::int32_t value() const { return load_i32(bytes.data() + 6); }
  void set_value(std::int32_t v) { store_i32(bytes.data() + 6, v); }
  std::string_view description() const { return field_text(bytes.data() + 10, 41); }
  void set_description(std::string_view s) { set_field_text(bytes.data() + 10, 41, s, 40); }
  void clear() { bytes.fill(0); }
  bool operator==(const DiscountRecord&) const = default;
};

// ---------------------------------------------------------------- file names
inline constexpr const char* kArticleData = "ARTIKEL.DAT";
inline constexpr const char* kArticleIndex = "ARTIKEL.IDX";
inline constexpr const char* kTextData = "TEXT.DAT";
inline constexpr const char* kTextIndex = "TEXT.IDX";
inline constexpr const char* kGroupData = "WARENGR.DAT";
inline constexpr const char* kGroupIndex = "WARENGR.IDX";
inline constexpr const char* kDiscountData = "RABATT.DAT";
inline constexpr const char* kDiscountIndex = "RABATT.IDX";

}  // namespace dn
