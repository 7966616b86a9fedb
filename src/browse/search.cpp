/*
 * Runs the article search. The term is split into upper-cased tokens, and walk_articles is given a
 * filter and a collecting callback. Without options the NumberTokens filter decides on the index
 * key alone. With options the EveryArticle filter is passed and the callback itself tests the
 * record's fields through fields_hold_tokens. The result carries the walk's cancel flag and
 * unreadable count, and sorted_for_list reorders the hits for display.
 */
#include "browse/search.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "browse/article_walk.h"
#include "platform/messages.h"

namespace dn {

namespace {

// Only a-z are folded, so umlauts and every other byte stay as they are, whatever the locale.
unsigned char upper_ascii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(upper_ascii(static_cast<unsigned char>(c)));
  return out;
}

// Does the upper-cased needle occur in the haystack, compared in upper case for a-z?
bool contains_upper(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  // This test also keeps last_start from wrapping below zero when the needle is longer than the
  // haystack.
  if (needle.size() > haystack.size()) return false;
  // Only the haystack is folded; the needle must already be upper case, which split ensures.
  const unsigned char first = static_cast<unsigned char>(needle[0]);
  // Example: haystack "ab-12" and needle "B-1" give last_start 2; at i = 1 the folded 'B' equals
  // the first byte, k reaches 3, and the result is true.
  const std::size_t last_start = haystack.size() - needle.size();
  for (std::size_t i = 0; i <= last_start; ++i) {
    if (upper_ascii(static_cast<unsigned char>(haystack[i])) != first) continue;
    std::size_t k = 1;
    while (k < needle.size() && upper_ascii(static_cast<unsigned char>(haystack[i + k])) ==
                                    static_cast<unsigned char>(needle[k]))
      ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

// Splits at any byte of separators, and a run of separators yields no empty token. Example:
// "kabel, 3x1" with ", " gives KABEL and 3X1.
std::vector<std::string> split(std::string_view term, std::string_view separators) {
  std::vector<std::string> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= term.size(); ++i) {
    if (i == term.size() || separators.find(term[i]) != std::string_view::npos) {
      if (i > start) tokens.push_back(upper(term.substr(start, i - start)));
      start = i + 1;
    }
  }
  return tokens;
}

// Is every token found in one of the fields?
bool every_token_found(const std::vector<std::string>& tokens,
                       std::span<const std::string_view> fields) {
  // A term without tokens never enters the loop and so matches every article.
  for (const std::string& t : tokens) {
    bool found = false;
    for (std::string_view f : fields) {
      if (contains_upper(f, t)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// The search without options: every token in the article number of the index entry.
class NumberTokens {
 public:
  // tokens_ refers to the caller's vector, which must outlive every call; search_articles keeps it
  // on its stack for the whole walk.
  explicit NumberTokens(const std::vector<std::string>& tokens) : tokens_(tokens) {}
  bool key_matches(const char* key) const {
    const std::string_view number = field_text(key, kArticleKeySize);
    for (const std::string& t : tokens_) {
      if (!contains_upper(number, t)) return false;
    }
    return true;
  }
  // Nothing is rejected here, so the decision made in key_matches is final.
  bool record_matches(const ArticleRecord&) const { return true; }

 private:
  const std::vector<std::string>& tokens_;
};

// The search with options: every token in one of the article's fields.
bool fields_hold_tokens(const ArticleView& view, SearchOptions options,
                        const std::vector<std::string>& tokens) {
  // Fields switched off by the options are empty views, and contains_upper never finds a non-empty
  // token in an empty text.
  const ArticleRecord& record = view.record;
  const std::string_view fields[] = {
      record.number(),
      record.text(article_field::type),
      record.text(article_field::short_text1),
      record.text(article_field::short_text2),
      record.text(article_field::supplier),
      options.groups ? view.product_group_record.name() : std::string_view(),
      options.groups ? view.main_group_record.name() : std::string_view(),
      options.long_texts ? std::string_view(view.long_text) : std::string_view(),
      options.long_texts ? std::string_view(view.text_block) : std::string_view(),
  };
  return every_token_found(tokens, fields);
}

}  // namespace

SearchResult search_articles(StoreSet& stores, std::string_view term, SearchOptions options,
                             Host& host) {
  SearchResult result;
  // The term is cut to 15 bytes before splitting, so a token at the end can be cut short.
  term = term.substr(0, std::min(term.size(), kSearchTermLength));
  // With options, blanks and commas are part of the tokens and only "#" separates them.
  const std::vector<std::string> tokens = split(term, options.any() ? "#" : ", ");
  WalkPlan plan;
  // long_texts takes precedence, so with both options set the level is 2.
  plan.level = options.long_texts ? 2 : options.groups ? 1 : 0;
  plan.progress = &host;
  // The return value tells the walk whether to go on. It is true after a rejected article, and
  // after a hit only while fewer than 500 are held, so the 500th hit ends the scan.
  auto take = [&](std::int32_t position, const ArticleView& view) {
    if (options.any() && !fields_hold_tokens(view, options, tokens)) return true;
    std::string entry(view.record.number());
    entry += ", ";
    entry += view.record.text(article_field::type);
    result.hits.push_back({std::move(entry), position});
    return !result.limit_reached();
  };
  // Without options the number on the index key decides and no lookup is needed.
  const WalkResult walk = options.any() ? walk_articles(stores, EveryArticle(), plan, take)
                                        : walk_articles(stores, NumberTokens(tokens), plan, take);
  result.cancelled = walk.cancelled;
  result.unreadable = walk.unreadable;
  return result;
}

std::string search_result_line(const SearchResult& result) {
  return search_result_text(result.limit_reached(), result.hits.size());
}

std::vector<SearchHit> sorted_for_list(std::vector<SearchHit> hits) {
  // Letters compare without regard to case, as a sorted list box orders its entries; the
  // rest by byte value.
  auto less = [](const SearchHit& a, const SearchHit& b) {
    // Example: "AB" sorts before "ab1", because the first two bytes agree once folded and the
    // shorter text comes first.
    const std::size_t n = std::min(a.entry.size(), b.entry.size());
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char x = upper_ascii(static_cast<unsigned char>(a.entry[i]));
      unsigned char y = upper_ascii(static_cast<unsigned char>(b.entry[i]));
      if (x != y) return x < y;
    }
    return a.entry.size() < b.entry.size();
  };
  // stable_sort keeps index order among texts that compare equal, such as "Ab" and "aB".
  std::stable_sort(hits.begin(), hits.end(), less);
  return hits;
}

}  // namespace dn
