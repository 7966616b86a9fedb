// Makes the seed inputs of the fuzz targets from a small synthetic delivery:
//   make_fuzz_seeds DELIVERY_DIR OUT_DIR
// writes OUT_DIR/<target>/seed-N files in the input format each target expects.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "import/article_import.h"
#include "import/discount_import.h"
#include "import/group_import.h"
#include "import/price_import.h"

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

// The largest seed of the stores target: libFuzzer's inputs stay below 64 KiB.
constexpr std::size_t kMaxStoresSeed = 64 * 1024 - 1;

// Imports the four files (article, price, product-group, discount-group file) into fresh
// stores in `work`, as a delivery is taken, and packs the eight store files as the stores
// target reads them: eight little-endian 16-bit lengths, then the bytes. Empty when the
// imports fail or the files do not fit.
std::string imported_stores(const std::vector<std::string>& files, const fs::path& work) {
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string dir = work.string() + "/";
  const char* names[] = {"DATANORM.001", "DATPREIS.001", "DATANORM.WRG", "DATANORM.RAB"};
  for (std::size_t i = 0; i < 4; ++i) {
    std::ofstream out(dir + names[i], std::ios::binary | std::ios::trunc);
    out.write(files[i].data(), static_cast<std::streamsize>(files[i].size()));
  }
  std::string packed;
  {
    dn::StoreSet stores(dn::posix_env(), dir);
    dn::NullHost host;
    dn::ImportState state;
    std::int16_t currency = 1;
    if (!stores.open_stores().ok() ||
        !dn::import_product_groups(stores, host, state, dir + names[2]).ok() ||
        !dn::import_discount_groups(stores, host, state, dir + names[3]).ok() ||
        !dn::import_articles(stores, host, state, currency, dir + names[0], {}).ok() ||
        !dn::import_prices(stores, host, state, currency, dir + names[1]).ok())
      return {};
  }
  std::string bytes;
  for (const char* name : {"ARTIKEL.IDX", "ARTIKEL.DAT", "TEXT.IDX", "TEXT.DAT", "WARENGR.IDX",
                           "WARENGR.DAT", "RABATT.IDX", "RABATT.DAT"}) {
    const std::string f = read_file(work / name);
    if (f.size() >= 0xFFFF) return {};
    packed += static_cast<char>(f.size() & 0xFF);
    packed += static_cast<char>(f.size() >> 8);
    bytes += f;
  }
  fs::remove_all(work);
  packed += bytes;
  return packed.size() <= kMaxStoresSeed ? packed : std::string();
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
  // The price target takes its input as an article file too: articles, then their prices.
  write_seed(out / "price_import_fuzz", 1, files[0] + files[1]);

  // The stores: what the imports of the delivery leave, cut until it fits.
  std::string packed;
  for (std::size_t limit = 6000; packed.empty() && limit >= 500; limit /= 2) {
    std::vector<std::string> cut;
    for (const std::string& f : files) cut.push_back(head(f, limit));
    packed = imported_stores(cut, out / "stores-work");
  }
  if (packed.empty()) {
    std::fprintf(stderr, "make_fuzz_seeds: the delivery gives no stores seed\n");
    return 1;
  }
  write_seed(out / "stores_fuzz", 0, packed);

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
