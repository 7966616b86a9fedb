// Makes the seed inputs of the fuzz targets from a small synthetic delivery:
//   make_fuzz_seeds DELIVERY_DIR OUT_DIR
// writes OUT_DIR/<target>/seed-N files in the input format each target expects.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_seed(const fs::path& dir, int n, const std::string& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / ("seed-" + std::to_string(n)), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The first lines of a file, at most `limit` bytes: seeds stay small.
std::string head(const std::string& bytes, std::size_t limit) {
  if (bytes.size() <= limit) return bytes;
  std::size_t cut = bytes.rfind('\n', limit);
  return bytes.substr(0, cut == std::string::npos ? limit : cut + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DELIVERY_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path delivery = argv[1];
  const fs::path out = argv[2];
  std::vector<std::string> files;
  for (const char* name : {"DATANORM.001", "DATPREIS.001", "DATANORM.WRG", "DATANORM.RAB"})
    files.push_back(head(read_file(delivery / name), 6000));

  // The record reader takes one byte of rules, then the file.
  int n = 0;
  for (const std::string& f : files)
    for (char rules : {'\0', '\1', '\2', '\3'})
      write_seed(out / "record_reader_fuzz", n++, rules + f);

  // The imports take the file as it is.
  const char* imports[] = {"article_import_fuzz", "price_import_fuzz", "group_import_fuzz",
                           "discount_import_fuzz"};
  for (int i = 0; i < 4; ++i) write_seed(out / imports[i], 0, files[static_cast<std::size_t>(i)]);

  // Long texts: the stored text, then the texts it names.
  const std::string texts[] = {
      std::string("}Line one\r\n~{100~|7~12$5$~}after\r\n~") + '\0' + "{100\x01" +
          "Block line\r\n" + '\0' + "|7\x01Length $$$$ mm, width $$$ mm\r\n",
      std::string("|7~12$~|7~5$~") + '\0' + "|7\x01$$ und $$$",
      std::string("~}x~") + '\0' + "{1\x01y",
  };
  n = 0;
  for (const std::string& t : texts) write_seed(out / "long_text_fuzz", n++, t);
  return 0;
}
