// Measures the record reader: reads a DATANORM file (or numbered set) through the frame
// with a handler that splits every field, as the imports do, and prints the time taken.
//
//   reader_bench PATH             read PATH (a file, or the base name of a numbered set)
//   reader_bench PATH --make MB   first write a synthetic article file of MB megabytes
//
// Nothing is stored; the figures are for the reader alone.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "import/record_reader.h"
#include "platform/env.h"
#include "platform/host.h"

namespace {

using namespace dn;

class FieldWalker final : public RecordHandler {
 public:
  Status on_record(const Record& r) override {
    ++records;
    FieldCursor f = r.fields();
    while (!f.at_end()) {
      if (f.next()) ++fields;
    }
    return {};
  }
  long records = 0;
  long fields = 0;
};

bool make_file(const std::string& path, long megabytes) {
  std::string chunk;
  for (int i = 0; i < 1000; ++i) {
    const std::string number = std::to_string(1000000 + i);
    chunk += "A;N;" + number +
             ";;Mantelleitung NYM-J 3x1,5 Ring \x8E\x99\x9A;grau, 100 m;1;0;m;12345;R12;123;" +
             number + "\r\n";
    chunk += "B;N;" + number + ";NYM-J;;12;K;150;1,25;4012345678901;;WG1234\r\n";
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const std::string header = "V 010124" + std::string(115, ' ') + "04EUR\r\n";
  std::fwrite(header.data(), 1, header.size(), f);
  for (long total = 0; total < megabytes * 1000000; total += static_cast<long>(chunk.size())) {
    std::fwrite(chunk.data(), 1, chunk.size(), f);
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--make") == 0)) {
    std::fprintf(stderr, "usage: %s PATH [--make MB]\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  if (argc == 4 && !make_file(path, std::atol(argv[3]))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  for (int run = 0; run < 3; ++run) {
    NullHost host;
    ImportState state;
    std::int16_t data_currency = 0;
    FieldWalker walker;
    RecordReader reader(posix_env(), host, state, article_import_rules(data_currency));
    const auto start = std::chrono::steady_clock::now();
    reader.read_path(path, walker);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("run %d: %.3f s, %ld records, %ld fields, result %d\n", run + 1, seconds,
                walker.records, walker.fields, state.result_code);
  }
  return 0;
}
