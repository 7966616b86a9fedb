// bench_ops: runs one bulk operation on the data directory it is started in (the working
// directory, as for the program) and prints one line for scripts/bench:
//
//   result NAME SECONDS PEAK_KIB [key=value ...]
//
// SECONDS is the wall time of the operation alone (preparation such as opening the stores
// is not counted unless it is the operation); PEAK_KIB is the peak resident memory of this
// process (getrusage), or of the child for `run`. Notes go to standard error.
//
//   raw FILE...     read the files in 1 MiB blocks and count the line ends, nothing else
//   start           open the stores (what the first start of the program does)
//   step            step from the start to the one article that matches a short-text
//                   selection near the end of the store
//   search          search a term that matches few articles, without options
//   search-all      the same term with all three options
//   export          export all articles to EXPORT.TXT in the data directory
//   halve           remove every second article (preparation for reorganise; untimed use)
//   reorganise      reorganise the article store
//   test            test the article and the text store
//   run CMD ARG...  run a command as a child process and report its time and peak memory
//   fill N          fill empty stores with N synthetic articles, texts and groups (a stand-in
//                   store for the walks while no import has filled one)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "browse/article_walk.h"
#include "browse/export.h"
#include "browse/price_settings.h"
#include "browse/search.h"
#include "browse/selection.h"
#include "browse/step.h"
#include "maintenance/reorganise.h"
#include "maintenance/store_test.h"
#include "platform/env.h"
#include "platform/host.h"
#include "rng.h"
#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/records.h"
#include "stores/store_set.h"
#include "stores/text_store.h"

namespace {

using namespace dn;
using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so changes of the wall clock do not enter the timings.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ru_maxrss comes in KiB on Linux; the zero-initialised struct gives 0 should getrusage fail.
long own_peak_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The name is printed with %.*s because a string_view need not end in NUL; extra gets its leading
// space only when present, e.g. "result raw 1.500000 2048 lines=3".
void print_result(std::string_view name, double seconds, long peak_kib, const std::string& extra) {
  std::printf("result %.*s %.6f %ld%s%s\n", static_cast<int>(name.size()), name.data(), seconds,
              peak_kib, extra.empty() ? "" : " ", extra.c_str());
}

// Returns 1 so that an operation can end with return fail(...) and give main its exit status.
int fail(const std::string& what) {
  std::fprintf(stderr, "bench_ops: %s\n", what.c_str());
  return 1;
}

// The store paths are built by appending file names, so the directory always ends in '/'.
std::string data_dir() {
  std::string dir = std::filesystem::current_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The stores of the working directory, opened as at start.
struct OpenStores {
  // Members initialise in declaration order, so stores exists before status calls open_stores;
  // swapping the two lines would call it on an unconstructed StoreSet.
  StoreSet stores{posix_env(), data_dir()};
  Status status = stores.open_stores();
};

// ------------------------------------------------------------------------------------------
// raw

int op_raw(const std::vector<std::string>& files) {
  if (files.empty()) return fail("raw needs at least one file");
  // One 1 MiB buffer, reused for every file, keeps memory flat whatever the file sizes.
  std::vector<char> block(1u << 20);
  long long lines = 0, bytes = 0;
  const auto start = Clock::now();
  for (const std::string& path : files) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return fail("cannot open " + path);
    for (;;) {
      const ssize_t got = ::read(fd, block.data(), block.size());
      // A read interrupted by a signal is retried; an error otherwise ends that file as the end of
      // the file does.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      bytes += got;
      const char* p = block.data();
      const char* end = p + got;
      // Counts '\n' bytes only, so a last line without a line end is not counted: "a\nb" gives
      // lines=1.
      while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
        ++lines;
        ++p;
      }
    }
    ::close(fd);
  }
  // The time includes opening and closing every file as well as reading them.
  const double seconds = seconds_since(start);
  print_result("raw", seconds, own_peak_kib(),
               "lines=" + std::to_string(lines) + " bytes=" + std::to_string(bytes));
  return 0;
}

// ------------------------------------------------------------------------------------------
// start

int op_start() {
  // Constructed before the clock starts, so only open_stores is timed; a failure is reported after
  // the clock stops.
  StoreSet stores(posix_env(), data_dir());
  const auto start = Clock::now();
  Status s = stores.open_stores();
  const double seconds = seconds_since(start);
  if (!s.ok()) return fail("open_stores: " + s.to_string());
  print_result("start", seconds, own_peak_kib(),
               "articles=" + std::to_string(stores.articles().article_last() + 1) +
                   " texts=" + std::to_string(stores.texts().text_last() + 1));
  return 0;
}

// ------------------------------------------------------------------------------------------
// step

// Criteria from an article's short texts (and, with with_type, its type).
ArticleRecord criteria_of(const ArticleRecord& a, bool with_type) {
  // Starts from a blank record, so only the copied fields select; all others stay empty.
  ArticleRecord c;
  c.set_text(article_field::short_text1, a.text(article_field::short_text1));
  c.set_text(article_field::short_text2, a.text(article_field::short_text2));
  if (with_type) c.set_text(article_field::type, a.text(article_field::type));
  return c;
}

// Picks, among the last articles of the store, the one nearest the end whose short texts
// (or, failing that, short texts and type) no other article contains. Untimed; it reads
// the records as a stream, so the memory it uses is not part of the step's peak.
bool pick_step_target(StoreSet& stores, ArticleRecord* criteria, std::int32_t* target,
                      bool* with_type) {
  // Two passes, short texts alone first, then short texts with type. Each pass gathers candidates
  // from the end downward and counts the matches of all of them in one walk over the whole store.
  // It returns the first candidate with exactly one match, which is the candidate nearest the end.
  ArticleStore& articles = stores.articles();
  const std::int32_t last = articles.article_last();
  constexpr std::int32_t kCandidates = 32;
  for (const bool type : {false, true}) {
    std::vector<std::int32_t> positions;
    std::vector<SelectionTest> tests;
    std::vector<ArticleRecord> patterns;
    ArticleRecord record;
    // At most kCandidates positions: with last = 999 that is 999 down to 968.
    for (std::int32_t p = last; p >= 0 && p > last - kCandidates; --p) {
      if (!articles.article_read(&record, p)) continue;
      ArticleRecord c = criteria_of(record, type);
      // A candidate with both short texts empty would select too broadly, so it is skipped.
      if (c.text(article_field::short_text1).empty() && c.text(article_field::short_text2).empty())
        continue;
      positions.push_back(p);
      patterns.push_back(c);
      tests.emplace_back(c);
    }
    std::vector<int> counts(tests.size(), 0);
    // The callback returns true to go on, so the walk visits every article the default plan
    // delivers.
    walk_articles(stores, EveryArticle(), WalkPlan(), [&](std::int32_t, const ArticleView& a) {
      for (std::size_t t = 0; t < tests.size(); ++t) {
        if (tests[t].matches(a.record)) ++counts[t];
      }
      return true;
    });
    for (std::size_t t = 0; t < tests.size(); ++t) {
      // A count of 1 is taken as the candidate alone, so stepping from the start must end on it.
      if (counts[t] == 1) {
        *criteria = patterns[t];
        *target = positions[t];
        *with_type = type;
        return true;
      }
    }
  }
  // Reached when neither pass has a candidate with a single match, including when every candidate
  // was skipped.
  return false;
}

// Only step_to_match is timed; picking the target walks the whole store beforehand and is not
// counted.
int op_step() {
  OpenStores o;
  if (!o.status.ok()) return fail("open_stores: " + o.status.to_string());
  // An empty store prints a zero time with articles=0 and succeeds, so scripts still get their
  // line.
  if (o.stores.articles().article_last() < 0) {
    print_result("step", 0, own_peak_kib(), "articles=0");
    return 0;
  }
  ArticleRecord criteria;
  std::int32_t target = -1;
  bool with_type = false;
  if (!pick_step_target(o.stores, &criteria, &target, &with_type))
    return fail("no article near the end has short texts no other article has");
  std::int32_t position = -1;
  const auto start = Clock::now();
  const bool found = step_to_match(o.stores, criteria, &position, StepDirection::next);
  const double seconds = seconds_since(start);
  // Checks the arrival position as well as success, so a step that stops on another match fails
  // the run.
  if (!found || position != target) return fail("step did not arrive at the chosen article");
  print_result("step", seconds, own_peak_kib(),
               "position=" + std::to_string(position) + "/" +
                   std::to_string(o.stores.articles().article_last()) +
                   (with_type ? " criteria=short-texts+type" : " criteria=short-texts"));
  return 0;
}

// ------------------------------------------------------------------------------------------
// search

int op_search(bool all_options) {
  OpenStores o;
  if (!o.status.ok()) return fail("open_stores: " + o.status.to_string());
  const std::int32_t last = o.stores.articles().article_last();
  std::string term;
  if (last >= 0) {
    // The number of an article near the end: few others contain it, and the scan runs
    // over the whole store (the hit limit does not end it early).
    const std::int32_t pick = last - last / 100;
    // The number is read from the index entry, not from the record, and cut to the length a search
    // term may have.
    term = std::string(field_text(o.stores.articles().keyed().entry(pick), kArticleKeySize));
    term = term.substr(0, kSearchTermLength);
  }
  SearchOptions options;
  // All three options on; with an empty store the term stays empty as well.
  if (all_options) options = {true, true, true};
  NullHost host;
  const auto start = Clock::now();
  SearchResult r = search_articles(o.stores, term, options, host);
  const double seconds = seconds_since(start);
  print_result(all_options ? "search-all" : "search", seconds, own_peak_kib(),
               "term=" + term + " hits=" + std::to_string(r.hits.size()));
  return 0;
}

// ------------------------------------------------------------------------------------------
// export

int op_export() {
  OpenStores o;
  if (!o.status.ok()) return fail("open_stores: " + o.status.to_string());
  // The number field holds no_selection_pattern, so the export takes every article, as the usage
  // says.
  ArticleRecord criteria;
  criteria.set_text(article_field::number, no_selection_pattern);
  PriceSettings settings;
  // Only the data currency is set; every other price setting keeps its default.
  settings.data_currency = currency::eur;
  NullHost host;
  const std::string path = o.stores.data_dir() + "EXPORT.TXT";
  const auto start = Clock::now();
  ExportResult r = export_selection(o.stores, criteria, settings, path, host);
  const double seconds = seconds_since(start);
  if (!r.failure.ok()) return fail("export: " + r.failure.to_string());
  std::error_code ec;
  // With an error code, file_size does not throw; on failure it yields the largest uintmax_t
  // value, and that is printed.
  const auto size = std::filesystem::file_size(path, ec);
  print_result("export", seconds, own_peak_kib(),
               "articles=" + std::to_string(r.articles) + " bytes=" + std::to_string(size));
  return 0;
}

// ------------------------------------------------------------------------------------------
// halve, reorganise, test

int op_halve() {
  OpenStores o;
  if (!o.status.ok()) return fail("open_stores: " + o.status.to_string());
  ArticleStore& articles = o.stores.articles();
  const auto start = Clock::now();
  long removed = 0;
  // Visits every second position from the top down, e.g. last = 4 gives 4, 2 and 0; the count of
  // the remaining articles is read afterwards.
  for (std::int32_t p = articles.article_last(); p >= 0; p -= 2) {
    Status s = articles.article_remove(p);
    if (!s.ok()) return fail("article_remove: " + s.to_string());
    ++removed;
  }
  // Flushing the index is part of the timed work and keeps the removals in the files for a later
  // reorganise run.
  Status s = articles.article_flush_index();
  if (!s.ok()) return fail("article_flush_index: " + s.to_string());
  print_result("halve", seconds_since(start), own_peak_kib(),
               "removed=" + std::to_string(removed) +
                   " left=" + std::to_string(articles.article_last() + 1));
  return 0;
}

int op_reorganise() {
  OpenStores o;
  if (!o.status.ok()) return fail("open_stores: " + o.status.to_string());
  NullHost host;
  const auto start = Clock::now();
  ReorganiseResult r = reorganise_articles(o.stores, host, false);
  const double seconds = seconds_since(start);
  // Any result other than 1 is a failure, reported with the failure status.
  if (r.result != 1) return fail("reorganise: " + r.failure.to_string());
  print_result("reorganise", seconds, own_peak_kib(),
               "articles=" + std::to_string(o.stores.articles().article_last() + 1) +
                   " dropped=" + std::to_string(r.dropped));
  return 0;
}

int op_test() {
  OpenStores o;
  if (!o.status.ok()) return fail("open_stores: " + o.status.to_string());
  NullHost host;
  const auto start = Clock::now();
  // Problems are reported in the output line, not as an error, so the exit status stays 0.
  StoreTestResult r = test_stores(o.stores, host);
  const double seconds = seconds_since(start);
  print_result("test", seconds, own_peak_kib(), "problems=" + std::to_string(r.problems));
  return 0;
}

// ------------------------------------------------------------------------------------------
// run

int op_run(const std::vector<std::string>& command) {
  if (command.empty()) return fail("run needs a command");
  std::vector<char*> argv;
  // The pointers point into command, which lives until execvp, so the const_cast only satisfies
  // its signature.
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Flushes every stdio buffer before fork, so the child does not inherit and print pending output
  // a second time.
  std::fflush(nullptr);
  // Started before fork, so the reported time includes starting the child.
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return fail("fork failed");
  if (pid == 0) {
    // The child's standard input comes from /dev/null so it cannot wait for input; its standard
    // output and standard error stay those of this process.
    const int null_fd = ::open("/dev/null", O_RDONLY);
    if (null_fd >= 0) ::dup2(null_fd, 0);
    ::execvp(argv[0], argv.data());
    // Only reached when execvp fails; _exit(127) ends the child at once without running the
    // parent's exit handlers or flushing copies of its buffers, with the status shells use for a
    // command not found.
    std::fprintf(stderr, "bench_ops: cannot run %s\n", argv[0]);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 is retried when a signal interrupts it, and it fills usage with the child's resource
  // use.
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return fail("wait4 failed");
  }
  const double seconds = seconds_since(start);
  // A death by signal is coded as 128 plus the signal, as shells do: SIGKILL gives 137.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Reports the child's peak memory, not this process's, and returns 0 whatever the child's exit
  // code.
  print_result("run", seconds, usage.ru_maxrss, "exit=" + std::to_string(code));
  return 0;
}

// ------------------------------------------------------------------------------------------
// fill: a stand-in store

using dn::tools::Rng;  // the same stores for the same N on every machine

// Windows-1252 words for the texts.
constexpr std::string_view kNouns[] = {"Abzweigdose",
                                       "Aderendh\xFClse",
                                       "Kabelbinder",
                                       "Schalter",
                                       "Steckdose",
                                       "Rohrschelle",
                                       "Kugelhahn",
                                       "Flachdichtung",
                                       "Leuchte",
                                       "Sicherung",
                                       "Verteiler",
                                       "Mantelleitung",
                                       "Schraube",
                                       "D\xFC"
                                       "bel",
                                       "Thermostat",
                                       "Heizk\xF6rper",
                                       "Pre\xDF"
                                       "fitting",
                                       "Muffe",
                                       "Winkel",
                                       "Reduzierst\xFC"
                                       "ck"};
// Attributes for short texts and product-group names.
constexpr std::string_view kAttributes[] = {"verzinkt",
                                            "wei\xDF",
                                            "anthrazit",
                                            "f\xFCr Unterputz",
                                            "f\xFCr Aufputz",
                                            "IP44",
                                            "IP65",
                                            "halogenfrei",
                                            "mit Gewinde",
                                            "ohne Gewinde",
                                            "Messing",
                                            "Edelstahl",
                                            "grau",
                                            "schwarz",
                                            "VDE-gepr\xFC"
                                            "ft"};
// Sentences for text bodies; each gets "\r\n" appended where it is used.
constexpr std::string_view kLines[] = {"Lieferung ohne Befestigungsmaterial.",
                                       "Geeignet f\xFCr Feuchtr\xE4ume.",
                                       "Montage nur durch Fachpersonal.",
                                       "Abmessungen siehe Katalogseite.",
                                       "Verpackungseinheit beachten.",
                                       "Pr\xFC"
                                       "fzeichen nach DIN VDE 0620.",
                                       "Temperaturbereich -25 bis +60 \xB0"
                                       "C.",
                                       "Korrosionsbest\xE4ndig beschichtet."};

// Picks one of the n words, so n must be the array's size, as each caller passes std::size.
std::string pick(Rng& r, const std::string_view* words, std::size_t n) {
  return std::string(words[r.below(static_cast<std::uint32_t>(n))]);
}

// Only the article and text stores must be empty; the group and discount stores are not checked
// before groups and discounts are inserted.
int op_fill(long count) {
  OpenStores o;
  if (!o.status.ok()) return fail("open_stores: " + o.status.to_string());
  StoreSet& stores = o.stores;
  if (stores.articles().article_last() >= 0 || stores.texts().text_last() >= 0)
    return fail("fill needs empty stores");
  const auto start = Clock::now();
  // All four keyed stores go to memory and bulk mode before the first write and come back through
  // end_bulk and flush_index at the end, in that order for each store.
  KeyedStore* all[4] = {&stores.articles().keyed(), &stores.texts().keyed(),
                        &stores.groups().keyed(), &stores.discounts().keyed()};
  for (KeyedStore* k : all) {
    k->set_in_memory(true);
    k->begin_bulk();
  }
  // A fixed seed gives the same records for the same N on every run.
  Rng r(20240601);
  std::int32_t pos = 0;
  Status s;
  constexpr int kMainGroups = 30, kProductGroups = 8, kDiscounts = 200, kBlocks = 400,
                kInserts = 50;

  char code[32];
  // Each loop also tests s.ok(), so the first failed write stops every later write and is reported
  // at the end.
  for (int m = 0; m < kMainGroups && s.ok(); ++m) {
    GroupRecord g;
    // Main-group keys "100" to "129"; only the three characters are copied, without a NUL.
    std::snprintf(code, sizeof code, "%03d", 100 + m);
    std::memcpy(g.bytes.data(), code, 3);
    g.set_name("Hauptgruppe " + pick(r, kNouns, std::size(kNouns)));
    s = stores.groups().group_insert(g, &pos);
    for (int p = 0; p < kProductGroups && s.ok(); ++p) {
      GroupRecord pg;
      // Product-group keys of eight bytes: m = 0, p = 3 give "10010003".
      std::snprintf(code, sizeof code, "%03d%03d%02d", 100 + m, 100 + m, p);
      std::memcpy(pg.bytes.data(), code, 8);
      pg.set_name(pick(r, kNouns, std::size(kNouns)) + " " +
                  pick(r, kAttributes, std::size(kAttributes)));
      s = stores.groups().group_insert(pg, &pos);
    }
  }
  for (int d = 0; d < kDiscounts && s.ok(); ++d) {
    DiscountRecord rec;
    // Discount groups "R000" to "R199", which the articles refer to below.
    std::snprintf(code, sizeof code, "R%03d", d);
    rec.set_group(code);
    rec.set_kind(1);
    rec.set_value(1000 + static_cast<std::int32_t>(r.below(4000)));
    rec.set_description("Rabattgruppe " + pick(r, kNouns, std::size(kNouns)));
    s = stores.discounts().discount_insert(rec, &pos);
  }

  TextStore& texts = stores.texts();
  // Cuts the body so that n, counting the NUL, is at most kTextBufferSize - 1, then copies n - 1
  // bytes and terminates them; a 10-byte body gives n = 11.
  auto write_text = [&](char marker, const std::string& number, const std::string& body) {
    const std::size_t n = std::min(body.size() + 1, kTextBufferSize - 1);
    std::memcpy(texts.text_block(), body.data(), n - 1);
    texts.text_block()[n - 1] = 0;
    TextKey key;
    key.set(marker, number);
    key.set_processing_code('N');
    key.set_body_length(static_cast<std::int16_t>(n));
    return texts.text_write(key, &pos, true);
  };
  for (int b = 0; b < kBlocks && s.ok(); ++b) {
    std::string body;
    // Two to eleven lines per text block.
    const int lines = 2 + static_cast<int>(r.below(10));
    for (int l = 0; l < lines; ++l) body += pick(r, kLines, std::size(kLines)) + "\r\n";
    // Text blocks are numbered "1000" to "1399", the numbers the articles' long-text keys and own
    // texts refer to.
    s = write_text(kTextBlockMarker, std::to_string(1000 + b), body);
  }
  for (int e = 0; e < kInserts && s.ok(); ++e) {
    // Insert texts "500" to "549", all with the same body.
    s = write_text(kInsertTextMarker, std::to_string(500 + e),
                   "Nennweite DN $$$$ mm, L\xE4nge $$$$$ mm\r\n");
  }

  ArticleStore& articles = stores.articles();
  ArticleRecord a;
  // The record is reused, so it is cleared before every article.
  for (long i = 0; i < count && s.ok(); ++i) {
    a.clear();
    // Nine-digit numbers ascending by 7: i = 2 gives "100000014"; no two articles share a number.
    std::snprintf(code, sizeof code, "%09ld", 100000000L + i * 7);
    a.set_text(article_field::number, code);
    const std::string noun = pick(r, kNouns, std::size(kNouns));
    a.set_text(article_field::type, "Typ " + std::to_string(r.below(90000) + 10000));
    const int m = static_cast<int>(r.below(kMainGroups));
    char group[16];
    std::snprintf(group, sizeof group, "%03d", 100 + m);
    a.set_main_group(group);
    // The product-group field repeats the article's main group m, followed by one of eight
    // two-digit codes.
    std::snprintf(group, sizeof group, "%03d%02d", 100 + m, static_cast<int>(r.below(8)));
    a.set_text(article_field::product_group, group);
    a.set_text(article_field::short_text1, noun + " " + std::to_string(r.below(400) + 1) + " mm " +
                                               pick(r, kAttributes, std::size(kAttributes)));
    a.set_text(article_field::short_text2, pick(r, kAttributes, std::size(kAttributes)) + ", " +
                                               pick(r, kAttributes, std::size(kAttributes)));
    a.set_text(article_field::unit, "Stck");
    a.set_text(article_field::supplier, "W" + std::to_string(r.below(900000) + 100000));
    a.set_text(article_field::catalogue_page, std::to_string(r.below(2000) + 1));
    std::snprintf(group, sizeof group, "R%03d", static_cast<int>(r.below(kDiscounts)));
    a.set_text(article_field::discount_group, group);
    // About three in ten articles get a long-text key naming one of the text blocks written above.
    if (r.below(10) < 3)
      a.set_text(article_field::long_text_key, std::to_string(1000 + r.below(kBlocks)));
    a.bytes[article_field::flags] = 8;
    a.set_i16(article_field::price_unit, 1);
    const std::int32_t gross = static_cast<std::int32_t>(r.below(500000) + 100);
    a.set_i32(article_field::gross_price, gross);
    // Net is 70 percent of gross, rounded down: gross 1001 gives 700.
    a.set_i32(article_field::net_price, gross * 7 / 10);
    a.set_text(article_field::ean, "40" + std::to_string(1000000000L + i));
    // About seven in ten articles get an own text under their own number, whose body may name one
    // of the written text blocks and one of the insert texts.
    if (r.below(10) < 7) {
      std::string body = "}" + pick(r, kLines, std::size(kLines)) + "\r\n~";
      if (r.below(2) == 0) body += "{" + std::to_string(1000 + r.below(kBlocks)) + "~";
      if (r.below(4) == 0) body += "|" + std::to_string(500 + r.below(kInserts)) + "~32$1500$~";
      body += "}" + pick(r, kLines, std::size(kLines)) + "\r\n~";
      s = write_text(kOwnTextMarker, code, body);
      a.set_i32(article_field::has_own_text, 1);
    }
    // The article is written only when its own text, if any, was written.
    if (s.ok()) s = articles.article_write(a, &pos, true);
  }
  // Bulk mode ends before each index is flushed; the first failure skips the rest.
  for (KeyedStore* k : all) {
    if (s.ok()) s = k->end_bulk();
    if (s.ok()) s = k->flush_index();
  }
  if (!s.ok()) return fail("fill: " + s.to_string());
  print_result("fill", seconds_since(start), own_peak_kib(),
               "articles=" + std::to_string(articles.article_last() + 1) +
                   " texts=" + std::to_string(texts.text_last() + 1));
  return 0;
}

constexpr const char* kUsage =
    "usage: bench_ops OPERATION [ARG...]   (run in the data directory)\n"
    "  raw FILE...   start   step   search   search-all   export   halve   reorganise   test\n"
    "  run CMD [ARG...]   fill N\n"
    "prints: result NAME SECONDS PEAK_KIB [key=value ...]\n";

}  // namespace

// Exit status 2 for a usage error, 0 for help, otherwise the status of the operation.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string op = argv[1];
  const std::vector<std::string> rest(argv + 2, argv + argc);
  if (op == "--help" || op == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (op == "raw") return op_raw(rest);
  if (op == "start") return op_start();
  if (op == "step") return op_step();
  if (op == "search") return op_search(false);
  if (op == "search-all") return op_search(true);
  if (op == "export") return op_export();
  if (op == "halve") return op_halve();
  if (op == "reorganise") return op_reorganise();
  if (op == "test") return op_test();
  if (op == "run") return op_run(rest);
  // fill needs exactly one argument; atol gives 0 for text that is not a number, and then only
  // groups, discounts and texts are written.
  if (op == "fill" && rest.size() == 1) return op_fill(std::atol(rest[0].c_str()));
  // Unknown operations, and fill with a wrong argument count, end here with the usage on standard
  // error.
  std::fputs(kUsage, stderr);
  return 2;
}
