/*
 * Implements the script options. Each one checks its own arguments, reports bad ones on err with a
 * German text and returns 1. It then calls one core operation, with a StreamHost that writes
 * progress to err, and maps the result to 0 or 1. Export and search convert arguments from UTF-8
 * to the stores' ANSI bytes, and search converts its hits back for output. Export also loads the
 * currency settings before exporting.
 */
#include "shell/command_options.h"

#include "browse/export.h"
#include "browse/search.h"
#include "browse/selection.h"
#include "maintenance/reorganise.h"
#include "maintenance/store_test.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "shell/stream_host.h"
#include "stores/article_store.h"

namespace dn {

namespace {

// The selection as the selection dialog builds it: every pattern cut to its field, the
// number pattern "#KORDALIN" when it is left empty.
bool selection_from_args(const std::vector<std::string>& args, std::size_t first,
                         ArticleRecord* criteria, std::ostream& err) {
  struct Field {
    const char* name;
    FieldSpec place;
    std::size_t max;
  };
  // Each accepted field name maps to its place in the record and to the longest pattern that field
  // keeps. Any other name is refused below.
  const Field fields[] = {{"nummer", article_field::number, 15},
                          {"type", article_field::type, 40},
                          {"text1", article_field::short_text1, 40},
                          {"text2", article_field::short_text2, 40},
                          {"lieferant", article_field::supplier, 20}};
  criteria->clear();
  for (std::size_t i = first; i < args.size(); ++i) {
    // Every argument from `first` on must be a "--select" followed by a value. A trailing
    // "--select" with nothing after it is reported as an unknown argument.
    if (args[i] != "--select" || i + 1 >= args.size()) {
      err << unknown_argument_text(args[i]) << "\n" << usage_text();
      return false;
    }
    const std::string& selection = args[++i];
    const std::size_t eq = selection.find('=');
    const std::string name = selection.substr(0, eq);
    const Field* field = nullptr;
    for (const Field& f : fields)
      if (name == f.name) field = &f;
    // A selection without '=' or with an unknown field name, such as "preis=5", ends the option
    // with 1 before anything is exported.
    if (eq == std::string::npos || field == nullptr) {
      err << unknown_field_text(selection) << "\n";
      return false;
    }
    const std::string pattern = utf8_to_ansi(selection.substr(eq + 1));
    set_field_text(criteria->bytes.data() + field->place.offset, field->place.width, pattern,
                   field->max);
  }
  // The number field is checked after all selections are applied, so an empty or missing number
  // pattern becomes no_selection_pattern.
  if (criteria->number().empty()) criteria->set_text(article_field::number, no_selection_pattern);
  return true;
}

// Says on `err` how many articles a walk could not read; true when it read them all.
bool report_unreadable(std::int64_t unreadable, std::ostream& err) {
  if (unreadable <= 0) return true;
  err << unreadable_articles_text(unreadable) << '\n';
  return false;
}

}  // namespace

const char* usage_text() {
  return kUsageText;
}

int option_help(Session&, const std::vector<std::string>&, std::ostream& out, std::ostream&) {
  out << usage_text();
  return 0;
}

int option_export(Session& session, const std::vector<std::string>& args, std::ostream&,
                  std::ostream& err) {
  // The first argument is the export file. One starting with "--" counts as a missing file, not a
  // file name.
  if (args.empty() || args[0].starts_with("--")) {
    err << kExportFileMissingText << "\n" << usage_text();
    return 1;
  }
  ArticleRecord criteria;
  if (!selection_from_args(args, 1, &criteria, err)) return 1;
  session.load_currency();
  StreamHost host(err);
  ExportResult r = export_selection(session.stores(), criteria, session.prices, args[0], host);
  const bool whole = report_unreadable(r.unreadable, err);
  // Exit 0 needs both an export without failure and no unreadable articles; either one alone gives
  // 1.
  return r.failure.ok() && whole ? 0 : 1;
}

int option_search(Session& session, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err) {
  SearchOptions options;
  std::string term;
  bool have_term = false;
  for (const std::string& a : args) {
    if (a == "--alle") {
      options.all_fields = true;
    } else if (a == "--warengruppen") {
      options.groups = true;
    } else if (a == "--langtext") {
      options.long_texts = options.all_fields = true;  // as the dialog couples them
    } else if (!have_term && !a.starts_with("--")) {
      term = utf8_to_ansi(a);
      have_term = true;
    } else {
      err << unknown_argument_text(a) << "\n" << usage_text();
      return 1;
    }
  }
  // An empty term, whether none was given or an empty one, gives 1 before any search runs.
  if (term.empty()) {
    err << kSearchTermMissingText << "\n";
    return 1;
  }
  StreamHost host(err);
  SearchResult r = search_articles(session.stores(), term, options, host);
  for (const SearchHit& hit : sorted_for_list(r.hits)) out << ansi_to_utf8(hit.entry) << '\n';
  out << search_result_line(r) << '\n';
  // No hits still gives exit 0 when every article could be read; the message only informs.
  if (r.hits.empty()) err << kNothingFoundText << "\n";
  return report_unreadable(r.unreadable, err) ? 0 : 1;
}

int option_test(Session& session, const std::vector<std::string>& args, std::ostream&,
                std::ostream& err) {
  if (!args.empty()) {
    err << unknown_argument_text(args[0]) << "\n";
    return 1;
  }
  StreamHost host(err);
  StoreTestResult r = test_stores(session.stores(), host);
  return r.problems == 0 ? 0 : 1;
}

int option_reorganise(Session& session, const std::vector<std::string>& args, std::ostream&,
                      std::ostream& err) {
  if (args.size() != 1 || (args[0] != "artikel" && args[0] != "texte")) {
    err << kReorganiseWhatText << "\n";
    return 1;
  }
  StreamHost host(err);
  ReorganiseResult r = args[0] == "artikel" ? reorganise_articles(session.stores(), host, false)
                                            : reorganise_texts(session.stores(), host, false);
  // Only a result of 1 maps to exit 0; every other result gives 1.
  return r.result == 1 ? 0 : 1;
}

}  // namespace dn
