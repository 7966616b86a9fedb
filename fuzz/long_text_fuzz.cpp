// Assembles arbitrary long texts against arbitrary text blocks and insert texts.
//
// Input: chunks separated by NUL bytes. The first chunk is the article's stored long text;
// each further chunk is a text to store: its first byte is the marker ('{', '|' or any),
// the bytes up to the first 0x01 are the number, the rest is the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "stores/text_store.h"

namespace {

using namespace dn;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz_work_dir();
  (void)std::filesystem::remove(dir + "TEXT.IDX");
  (void)std::filesystem::remove(dir + "TEXT.DAT");
  TextStore texts(posix_env(), dir);
  if (!texts.open().ok()) return 0;
  texts.set_in_memory(true);  // no index file writes: the fuzzer stays fast

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t at = input.find('\0');
  const std::string_view stored = input.substr(0, at);
  while (at != std::string_view::npos && at < input.size()) {
    const std::size_t next = input.find('\0', at + 1);
    std::string_view chunk = input.substr(
        at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    at = next;
    if (chunk.empty()) continue;
    const std::size_t split = chunk.find('\x01');
    TextKey key;
    key.set(chunk[0], chunk.substr(1, split == std::string_view::npos ? 0 : split - 1));
    std::string_view body =
        split == std::string_view::npos ? chunk.substr(1) : chunk.substr(split + 1);
    if (body.size() > kTextBufferSize - 1) body = body.substr(0, kTextBufferSize - 1);
    std::memcpy(texts.text_block(), body.data(), body.size());
    texts.text_block()[body.size()] = 0;
    key.set_body_length(
        static_cast<std::int16_t>(std::min<std::size_t>(body.size() + 1, kMaxTextBody)));
    std::int32_t pos = 0;
    (void)texts.text_write(key, &pos, true);
  }
  const std::size_t n = std::min(stored.size(), kTextBufferSize - 2);
  std::string shown;
  texts.assemble_long_text(stored.substr(0, n), &shown);
  if (shown.size() >= kTextBufferSize || shown.find('\0') != std::string::npos) std::abort();
  return 0;
}
