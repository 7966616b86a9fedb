/*
 * Checks LineReader, which reads a file in blocks and hands out lines as a DOS program reading in
 * text mode would see them. CR LF and LF both end a line, and Ctrl-Z ends the file. Article files
 * split long lines at 291 characters, while other files keep 299 and report how many characters
 * were dropped. NUL becomes a blank under the price rules and ends the line otherwise. A
 * character-wise model is compared against the reader on random files at several block sizes, and
 * the byte position, line numbers and a failing read are checked too.
 */
#include "import/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/string_file.h"

namespace dn {
namespace {

using test::StringFile;

// Article files split long lines, price files cut them and read NUL as a blank, and all other
// files cut them.
constexpr LineRules kArticle{LongLines::split, false};
constexpr LineRules kPrice{LongLines::cut, true};
constexpr LineRules kOther{LongLines::cut, false};

struct Issue {
  long line;
  LineIssue issue;
  std::size_t dropped;
  // The defaulted == lets EXPECT_EQ compare whole vectors of issues, and operator<< prints them
  // when a comparison fails.
  bool operator==(const Issue&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Issue& i) {
  return os << "{line " << i.line << ", issue " << static_cast<int>(i.issue) << ", dropped "
            << i.dropped << "}";
}

class CollectingReporter final : public LineReporter {
 public:
  void line_issue(long line_number, LineIssue issue, std::size_t dropped) override {
    issues.push_back({line_number, issue, dropped});
  }
  std::vector<Issue> issues;
};

// Every line handed out must fit the line buffer, and a read without file faults must end with an
// ok status.
std::vector<std::string> read_all(const std::string& bytes, LineRules rules,
                                  std::size_t block_size = LineReader::kBlockSize,
                                  LineReporter* reporter = nullptr) {
  StringFile file(bytes);
  LineReader reader(file, rules, reporter, block_size);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(&line)) {
    EXPECT_LE(line.size(), kLineBufferSize);
    lines.emplace_back(line);
  }
  EXPECT_TRUE(reader.status().ok()) << reader.status().to_string();
  return lines;
}

// The lines as a DOS program reading the file in text mode one character at a time would
// see them, with the line end removed and nothing past the line buffer (299 characters and
// the NUL).
std::vector<std::string> model_lines(const std::string& bytes, LineRules rules) {
  // The first pass stops at Ctrl-Z and drops a CR only when an LF follows it, as text mode does.
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1A') break;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    cur += c;
    // Under split, a piece also ends once it reaches the article length. With 291 characters and
    // then LF, the LF becomes a piece of its own and ends up as an empty line.
    if (c == '\n' || (rules.long_lines == LongLines::split && cur.size() == kArticleLineLength)) {
      lines.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // The cut comes after the LF is removed, so a 300-character line drops exactly one character.
    if (line.size() > kCutLineLength) line.resize(kCutLineLength);
    if (rules.nul_as_blank) {
      for (char& c : line) c = c == '\0' ? ' ' : c;
    } else if (std::size_t nul = line.find('\0'); nul != std::string::npos) {
      line.resize(nul);
    }
    while (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

TEST(LineReader, TextModeLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF and LF mixed", "A;1\r\nB;2\nC;3\r\n", {"A;1", "B;2", "C;3"}},
      {"last line without line feed", "A;1\nB;2", {"A;1", "B;2"}},
      {"Ctrl-Z ends the file", "A;1\nB;2\x1A\nC;3\n", {"A;1", "B;2"}},
      {"Ctrl-Z on a line of its own", "A;1\n\x1A\nC;3\n", {"A;1"}},
      {"Ctrl-Z as the last byte", "A;1\r\n\x1A", {"A;1"}},
      {"Ctrl-Z right after a CR", "A;1\r\x1A", {"A;1"}},
      {"Ctrl-Z first",
       "\x1A"
       "A;1\n",
       {}},
      {"empty file", "", {}},
      {"empty lines stay empty lines", "\n\r\nA\n", {"", "", "A"}},
      {"a lone CR inside a line stays", "A\rB\n", {"A\rB"}},
      {"CRs left at the end go", "A;\r\r\nB\r", {"A;", "B"}},
  };
  for (const Case& c : cases) {
    // These lines are short, so article and other rules must agree.
    EXPECT_EQ(read_all(c.bytes, kArticle), c.lines) << c.name;
    EXPECT_EQ(read_all(c.bytes, kOther), c.lines) << c.name;
  }
}

TEST(LineReader, ArticleLinesSplitAt291Characters) {
  const std::string a290(290, 'a'), b291(291, 'b'), c300(300, 'c');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<Issue> issues;
  } cases[] = {
      {"290 and the line feed fit", a290 + "\nX\n", {a290, "X"}, {}},
      {"290, CR LF: the CR is part of the line end", a290 + "\r\nX\n", {a290, "X"}, {}},
      {"291: the line feed is a line of its own",
       b291 + "\nX\n",
       {b291, "", "X"},
       {{1, LineIssue::split, 0}}},
      {"300 with CR LF: the rest is the next line",
       c300 + "\r\nX\n",
       {c300.substr(0, 291), c300.substr(291), "X"},
       {{1, LineIssue::split, 0}}},
      {"rest read as a record of its own",
       std::string(291, 'x') + "A;N;1\n",
       {std::string(291, 'x'), "A;N;1"},
       {{1, LineIssue::split, 0}}},
      {"three pieces, no line feed at the end",
       std::string(600, 'd'),
       {std::string(291, 'd'), std::string(291, 'd'), std::string(18, 'd')},
       {{1, LineIssue::split, 0}, {1, LineIssue::split, 0}}},
  };
  for (const Case& c : cases) {
    CollectingReporter reporter;
    EXPECT_EQ(read_all(c.bytes, kArticle, LineReader::kBlockSize, &reporter), c.lines) << c.name;
    EXPECT_EQ(reporter.issues, c.issues) << c.name;
  }
}

// The line buffer of 300 bytes holds 299 characters and the terminating NUL.
TEST(LineReader, OtherFilesKeep299CharactersAndDropTheRest) {
  // 300 characters drop one, and "yz\r\n" drops two, because the CR is not counted. A 1024-byte
  // block also tests a 5299-character line that spans several blocks.
  const std::string x299(299, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<Issue> issues;
  } cases[] = {
      {"299 fit", x299 + "\r\nB\n", {x299, "B"}, {}},
      {"300: one dropped", x299 + "y\nB\n", {x299, "B"}, {{1, LineIssue::cut, 1}}},
      {"the CR of a CR LF is not dropped text",
       x299 + "yz\r\nB\n",
       {x299, "B"},
       {{1, LineIssue::cut, 2}}},
      {"much longer than a block",
       "A\n" + x299 + std::string(5000, 'y') + "\r\nB",
       {"A", x299, "B"},
       {{2, LineIssue::cut, 5000}}},
      {"last line cut", "A\n" + x299 + "yyy", {"A", x299}, {{2, LineIssue::cut, 3}}},
  };
  for (const Case& c : cases) {
    for (std::size_t block : {std::size_t{1024}, LineReader::kBlockSize}) {
      CollectingReporter reporter;
      EXPECT_EQ(read_all(c.bytes, kOther, block, &reporter), c.lines) << c.name;
      EXPECT_EQ(reporter.issues, c.issues) << c.name << ", block " << block;
    }
  }
}

TEST(LineReader, NulIsABlankInPriceFilesAndEndsTheLineElsewhere) {
  // The length 10 is given because the literal holds NUL bytes.
  const std::string bytes = std::string("P;A;1\0\0;2\n", 10) + "P;A;3\n";
  CollectingReporter reporter;
  EXPECT_EQ(read_all(bytes, kPrice, LineReader::kBlockSize, &reporter),
            (std::vector<std::string>{"P;A;1  ;2", "P;A;3"}));
  // The reporter is reused for the next read, so its issues accumulate; the price read adds none.
  EXPECT_TRUE(reporter.issues.empty());
  EXPECT_EQ(read_all(bytes, kOther, LineReader::kBlockSize, &reporter),
            (std::vector<std::string>{"P;A;1", "P;A;3"}));
  // Under the other rules the line ends at the first NUL, and the four bytes "\0\0;2" are reported
  // as dropped.
  EXPECT_EQ(reporter.issues, (std::vector<Issue>{{1, LineIssue::ended_at_nul, 4}}));
}

// Random files of every shape, read with several block sizes, against the character-wise
// model: catches lines, CR LF pairs and Ctrl-Zs that straddle a block boundary.
TEST(LineReader, AgreesWithTheCharacterwiseModel) {
  // A fixed seed keeps every round repeatable.
  std::mt19937 rng(20240611);
  const std::string alphabet = "abcXYZ019;; \x81\xE1";
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const int line_count = pick(40);
    for (int i = 0; i < line_count; ++i) {
      int len = 0;
      // Lengths are short, near the split and cut limits (285 to 304), or 1000 to 3499 so that a
      // line spans several of the 1024- and 1500-byte blocks.
      switch (pick(4)) {
        case 0:
          len = pick(12);
          break;
        case 1:
          len = 285 + pick(20);
          break;
        default:
          len = pick(3) == 0 ? 1000 + pick(2500) : pick(120);
          break;
      }
      for (int k = 0; k < len; ++k) {
        // About one character in 200 is a stray CR or NUL.
        const int r = pick(200);
        bytes += r == 0 ? '\r' : r == 1 ? '\0' : alphabet[pick(static_cast<int>(alphabet.size()))];
      }
      // Line ends include a lone CR, which stays inside the line, and CR CR LF, whose first CR is
      // stripped as a trailing CR.
      static const char* const kEnds[] = {"\n", "\r\n", "\n", "\r\n", "\r", "\r\r\n"};
      bytes += i + 1 == line_count && pick(2) == 0 ? "" : kEnds[pick(6)];
    }
    // One file in five gets a Ctrl-Z at a random place, which may fall on a block boundary.
    if (!bytes.empty() && pick(5) == 0)
      bytes.insert(bytes.begin() + pick(static_cast<int>(bytes.size())), '\x1A');
    for (LineRules rules : {kArticle, kPrice, kOther}) {
      const std::vector<std::string> want = model_lines(bytes, rules);
      for (std::size_t block : {std::size_t{1024}, std::size_t{1500}, LineReader::kBlockSize}) {
        ASSERT_EQ(read_all(bytes, rules, block), want)
            << "round " << round << ", block " << block << ", split "
            << (rules.long_lines == LongLines::split) << ", nul as blank " << rules.nul_as_blank;
      }
    }
  }
}

// The position after each line counts its line end too: "A;1\r\n" ends at 5 and "BB;2\n" at 10.
// After "C" the Ctrl-Z is counted as well, giving 11, and nothing after it is read.
TEST(LineReader, PositionCountsTheBytesConsumed) {
  StringFile file("A;1\r\nBB;2\nC\x1Atrailing");
  LineReader reader(file, kOther);
  std::string_view line;
  std::vector<std::tuple<std::string, std::int64_t, long>> seen;
  while (reader.next(&line)) {
    seen.emplace_back(std::string(line), reader.position(), reader.line_number());
  }
  using Seen = std::tuple<std::string, std::int64_t, long>;
  EXPECT_EQ(seen, (std::vector<Seen>{{"A;1", 5, 1}, {"BB;2", 10, 2}, {"C", 11, 3}}));
}

// Each line is over 14 bytes long, so with 1024-byte blocks the first block is read and the read
// at offset 1500 fails partway through. Some lines come out before the I/O status ends reading,
// and next() stays false afterwards.
TEST(LineReader, ReadFailureEndsTheFileWithItsStatus) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "A;N;" + std::to_string(i) + ";;text;\r\n";
  StringFile file(bytes);
  file.fail_at = 1500;
  LineReader reader(file, kArticle, nullptr, 1024);
  std::string_view line;
  int lines = 0;
  while (reader.next(&line)) ++lines;
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, 200);
  EXPECT_EQ(reader.status().kind(), ErrorKind::io);
  EXPECT_FALSE(reader.next(&line));
}

}  // namespace
}  // namespace dn
