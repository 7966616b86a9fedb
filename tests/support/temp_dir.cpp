/*
 * Gives each test a unique directory made by mkdtemp under the system temporary directory and
 * removes it with everything in it on destruction, ignoring errors. Whole-file read, write and
 * exists helpers work on names inside it, and the little-endian helpers build and check byte
 * fixtures.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dn::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dn-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer itself, so afterwards pattern holds the name of the
  // directory it created.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// A missing or unreadable file reads as an empty string.
std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempDir::exists(const std::string& name) const {
  return std::filesystem::exists(file(name));
}

// Low byte first: 0x01020304 becomes the bytes 04 03 02 01.
std::string le32(int v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return s;
}

std::string le16(int v) {
  std::string s(2, '\0');
  for (int i = 0; i < 2; ++i)
    s[i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return s;
}

// at() throws std::out_of_range when fewer than four bytes follow offset.
int read_le32(const std::string& bytes, std::size_t offset) {
  unsigned v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + i));
  return static_cast<int>(v);
}

}  // namespace dn::test
