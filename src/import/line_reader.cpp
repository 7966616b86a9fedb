#include "import/line_reader.h"

#include <algorithm>
#include <cstring>

namespace dn {

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kMinBlockSize = 1024;

}  // namespace

LineReader::LineReader(File& file, LineRules rules, LineReporter* reporter, std::size_t block_size)
    : file_(file),
      rules_(rules),
      reporter_(reporter),
      block_size_(std::max(block_size, kMinBlockSize)),
      block_(new char[block_size_]) {}

bool LineReader::refill() {
  const std::size_t rest = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(block_.get(), block_.get() + begin_, rest);
    begin_ = 0;
    end_ = rest;
  }
  char* fresh = block_.get() + end_;
  const std::size_t want = block_size_ - end_;
  std::size_t got = 0;
  Status s = file_.read_at(read_offset_, fresh, want, &got);
  if (!s.ok()) {
    status_ = s;
    return false;
  }
  read_offset_ += static_cast<std::int64_t>(got);
  if (got < want) eof_ = true;
  // Text mode: a Ctrl-Z ends the file; what follows it is never read.
  if (void* z = std::memchr(fresh, kCtrlZ, got)) {
    const auto keep = static_cast<std::size_t>(static_cast<char*>(z) - fresh);
    read_offset_ -= static_cast<std::int64_t>(got - keep);
    got = keep;
    eof_ = true;
  }
  end_ += got;
  return true;
}

bool LineReader::skip_rest_of_line(std::size_t* dropped) {
  bool prev_cr = false;  // the block before ended with a CR (maybe half of a CR LF)
  for (;;) {
    if (begin_ == end_) {
      if (eof_) return true;
      if (!refill()) return false;
      continue;
    }
    char* p = block_.get() + begin_;
    const std::size_t avail = end_ - begin_;
    if (auto* lf = static_cast<char*>(std::memchr(p, '\n', avail))) {
      const auto n = static_cast<std::size_t>(lf - p);
      *dropped += n;
      if ((n > 0 && p[n - 1] == '\r') || (n == 0 && prev_cr)) --*dropped;
      begin_ += n + 1;
      return true;
    }
    prev_cr = p[avail - 1] == '\r';
    *dropped += avail;
    begin_ = end_;
  }
}

void LineReader::report(LineIssue issue, std::size_t dropped) {
  if (reporter_ != nullptr) reporter_->line_issue(line_number_, issue, dropped);
}

std::string_view LineReader::finish(char* p, std::size_t n, bool split_piece,
                                    std::size_t cut_dropped) {
  if (!continues_line_) ++line_number_;
  continues_line_ = split_piece;
  if (split_piece) report(LineIssue::split, 0);
  if (cut_dropped > 0) report(LineIssue::cut, cut_dropped);
  if (rules_.nul_as_blank) {
    for (char* q = p; (q = static_cast<char*>(std::memchr(q, '\0', p + n - q))) != nullptr;) {
      *q++ = ' ';
    }
  } else if (void* z = std::memchr(p, '\0', n)) {
    const auto k = static_cast<std::size_t>(static_cast<char*>(z) - p);
    report(LineIssue::ended_at_nul, n - k);
    n = k;
  }
  while (n > 0 && p[n - 1] == '\r') --n;
  return {p, n};
}

bool LineReader::next(std::string_view* line) {
  const bool split = rules_.long_lines == LongLines::split;
  for (;;) {
    if (!status_.ok()) return false;
    char* p = block_.get() + begin_;
    const std::size_t avail = end_ - begin_;

    if (auto* lf = static_cast<char*>(std::memchr(p, '\n', avail))) {
      const auto raw = static_cast<std::size_t>(lf - p);
      std::size_t n = raw;
      if (n > 0 && p[n - 1] == '\r') --n;  // CR LF is one line end
      if (split && n >= kArticleLineLength) {
        // 291 characters without the line feed among them: the rest is the next line.
        begin_ += kArticleLineLength;
        *line = finish(p, kArticleLineLength, true, 0);
        return true;
      }
      begin_ += raw + 1;
      const std::size_t dropped = n > kCutLineLength ? n - kCutLineLength : 0;
      *line = finish(p, n - dropped, false, dropped);
      return true;
    }

    if (eof_) {
      if (avail == 0) return false;
      // The last line, without a line feed: a line like any other.
      if (split && avail > kArticleLineLength) {
        begin_ += kArticleLineLength;
        *line = finish(p, kArticleLineLength, true, 0);
        return true;
      }
      begin_ = end_;
      const std::size_t dropped = avail > kCutLineLength ? avail - kCutLineLength : 0;
      *line = finish(p, avail - dropped, false, dropped);
      return true;
    }

    // No line feed yet. Once more bytes are here than the line can keep (a CR before a
    // line feed still to come counted as part of the line end), the line's fate is known.
    if (split && avail > kArticleLineLength) {
      begin_ += kArticleLineLength;
      *line = finish(p, kArticleLineLength, true, 0);
      return true;
    }
    if (!split && avail > kCutLineLength + 1) {
      // Keep the first characters apart, since the block is refilled while the rest of
      // the line is read and dropped.
      std::memcpy(line_, p, kCutLineLength);
      begin_ += kCutLineLength;
      std::size_t dropped = 0;
      if (!skip_rest_of_line(&dropped)) return false;
      *line = finish(line_, kCutLineLength, false, dropped);
      return true;
    }
    if (!refill()) return false;
  }
}

}  // namespace dn
