// The selection command (2017) and its dialog "ARTIKELAUSWAHL" without a window: what the
// dialog shows of the criteria, the criteria its entries make, and putting them in force.
// The dialog in gui/ only moves texts between its widgets and these functions.
//
// Threads: the thread that uses the browser's stores.
#pragma once

#include <vector>

#include "browse/article_browser.h"
#include "browse/article_controls.h"
#include "platform/host.h"
#include "stores/records.h"

namespace dn {

// The texts the dialog opens with: the five patterns of `criteria` (article number, type,
// short text 1, short text 2, supplier). The no-selection pattern shows as an empty
// article-number field, so that the user sees no selection as nothing entered.
std::vector<ControlText> selection_dialog_controls(const ArticleRecord& criteria);

// The criteria the dialog's entries (Windows-1252) make: read_article_controls, with the
// no-selection pattern in place of an empty article-number entry. Leaving every field
// empty therefore means no selection.
ArticleRecord criteria_from_entries(const std::vector<ControlText>& entries);

// After "Aus&wahl": puts `criteria` in force and moves the pane to the first matching
// article in index order (true). When none matches, the host shows "Nicht gefunden!"
// (warning), the pane keeps its article and position, the new criteria stay in force,
// and the result is false. Articles passed over because their record could not be read
// are told afterwards in one message (unreadable_articles_text). The article store is
// left in file mode, as after a step.
bool apply_selection(ArticleBrowser& browser, const ArticleRecord& criteria, Host& host);

}  // namespace dn
