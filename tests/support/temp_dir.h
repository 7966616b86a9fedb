// A fresh temporary directory per test, removed with everything in it at the end.
#pragma once

#include <string>

namespace dn::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory with a trailing '/', ready to be used as data_dir.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }

  // Whole-file helpers for byte-level checks.
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

// Little-endian helpers for building and checking byte fixtures.
std::string le32(int v);
std::string le16(int v);
int read_le32(const std::string& bytes, std::size_t offset);

}  // namespace dn::test
