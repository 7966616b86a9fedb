// Feeds arbitrary bytes through the record reader frame as a DATANORM file, with every
// line rule, and decodes every field of every record with every decoder. The first byte
// chooses the rules and the host's behaviour; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "import/header_record.h"
#include "import/record_reader.h"
#include "platform/codepage.h"

namespace {

using namespace dn;

// Serves the fuzz input as a read-only file: reads copy from the input bytes, while writes,
// truncation and sync succeed without changing anything.
class MemoryFile final : public File {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // The offset is clamped to the input's end, so a read at or past it reports *got = 0 (a negative
  // offset too, since it turns into a huge unsigned value); otherwise it delivers min(n, bytes
  // left), e.g. 10 bytes asked at offset 95 of 100 give 5.
  Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    const auto start =
        static_cast<std::size_t>(offset) < size_ ? static_cast<std::size_t>(offset) : size_;
    *got = n < size_ - start ? n : size_ - start;
    if (*got > 0) std::memcpy(buf, data_ + start, *got);
    return {};
  }
  Status write_at(std::int64_t, const void*, std::size_t) override { return {}; }
  Status truncate(std::int64_t) override { return {}; }
  Status size(std::int64_t* out) override {
    *out = static_cast<std::int64_t>(size_);
    return {};
  }
  Status sync() override { return {}; }
  const std::string& path() const override { return path_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::string path_ = "fuzz";
};

// Every open_file, whatever the name or mode, yields a fresh MemoryFile over the same input bytes,
// so the reader's "fuzz" path opens the input.
class MemoryEnv final : public EnvWrapper {
 public:
  MemoryEnv(const std::uint8_t* data, std::size_t size)
      : EnvWrapper(posix_env()), data_(data), size_(size) {}
  Status open_file(const std::string&, OpenMode, std::unique_ptr<File>* out) override {
    *out = std::make_unique<MemoryFile>(data_, size_);
    return {};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

class AskingHost final : public Host {
 public:
  explicit AskingHost(std::uint8_t mode) : mode_(mode) {}
  bool interactive() const override { return (mode_ & 8) != 0; }
  // Messages and questions are only checked, by converting them to the ANSI code page; nothing is
  // shown.
  void show_message(const std::string& caption, const std::string& text, Icon) override {
    check_utf8(caption);
    check_utf8(text);
  }
  // Bit 16 of the mode byte answers every question Yes, otherwise No; bit 8 makes the host
  // interactive.
  bool ask_yes_no(const std::string& caption, const std::string& text, Icon, bool) override {
    check_utf8(caption);
    check_utf8(text);
    return (mode_ & 16) != 0;
  }
  void show_counter(Counter, long) override {}
  void show_file_name(const std::string&) override {}
  void beep() override {}

 protected:
  // Out-of-range percents abort; true comes only with bit 32 set and past the half, e.g. mode 0x20
  // gives true at 60 and false at 50.
  bool on_progress(int percent) override {
    if (percent < 0 || percent > 100) std::abort();
    return (mode_ & 32) != 0 && percent > 50;
  }

 private:
  // Whatever the host is given must be safe to convert back.
  static void check_utf8(const std::string& s) { (void)utf8_to_ansi(s); }
  std::uint8_t mode_;
};

class DecodingHandler final : public RecordHandler {
 public:
  Status on_record(const Record& r) override {
    // Each record must carry between 1 and kLineBufferSize raw bytes, and a text of exactly that
    // length.
    if (r.raw().empty() || r.raw().size() > kLineBufferSize) std::abort();
    if (r.text().size() != r.raw().size()) std::abort();
    if (r.raw().back() == '\r') std::abort();  // the line end never reaches a record
    FieldCursor f = r.fields();
    // covered sums the lengths of the non-empty fields; adding fields - 1 separators must give the
    // text's length, e.g. fields of 3, 0 and 2 characters: 5 + 2 = 7.
    std::size_t covered = 0;
    int fields = 0;
    while (!f.at_end()) {
      Field field = f.next();
      ++fields;
      // An empty field still counts toward `fields` but covers nothing; each non-empty one goes
      // through every parser.
      if (field) {
        if (field->empty()) std::abort();
        covered += field->size();
        (void)parse_int32(field);
        (void)parse_int16(field);
        (void)parse_uint8(field);
        (void)parse_decimal(field);
        (void)parse_float(field);
        (void)parse_price_unit(field);
      }
    }
    // Every character is a separator or part of exactly one field.
    if (covered + static_cast<std::size_t>(fields - 1) != r.text().size()) std::abort();
    // parse_header and currency_from_code run on every record, not only header records, so they
    // meet arbitrary text.
    const HeaderInfo h = parse_header(r.text());
    (void)currency_from_code(h.currency);
    if (utf8_to_ansi(ansi_to_utf8(r.text())).size() != r.text().size()) std::abort();
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte is the mode, so an empty input has nothing to run.
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  MemoryEnv env(data + 1, size - 1);
  AskingHost host(mode);
  ImportState state;
  state.first_file = (mode & 4) != 0;
  std::int16_t currency = 0;
  // Bit 1 is tested before bit 2: mode 3 reads with the article rules, 2 with the price rules, 0
  // with the group rules; the rules get `currency`, which starts at 0.
  ImportRules rules = (mode & 1) != 0   ? article_import_rules(currency)
                      : (mode & 2) != 0 ? price_import_rules(currency)
                                        : group_import_rules();
  DecodingHandler handler;
  RecordReader reader(env, host, state, rules);
  reader.read_file("fuzz", handler);
  // Unlike check_import_result, code 2 is refused: the reader alone may leave only 0, 1 or 4.
  if (state.result_code != 0 && state.result_code != 1 && state.result_code != 4) std::abort();
  // Whatever the rules did to the currency, it must end between 0 and 3.
  if (currency < 0 || currency > 3) std::abort();
  (void)utf8_to_ansi(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
