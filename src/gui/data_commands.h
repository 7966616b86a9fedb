// The main window's commands on the data as a whole, once their file is chosen: deleting
// all data, the export of the selection, the test and the reorganisations of the stores,
// and the diagnostic index listing. Each long one shows "PRINTDLG" (owned by `owner`) and
// the wait cursor while it runs and can be cancelled with ESC or the dialog's button; the
// host is busy meanwhile, so no other command starts. Messages are German message boxes of
// the host.
//
// Threads: the GUI thread.
#pragma once

#include <QString>

#include "gui/qt_host.h"
#include "shell/startup.h"
#include "stores/records.h"

class QWidget;

namespace dn::gui {

// Asks "Wollen Sie wirklich alle\nmomentan eingelesenen Daten löschen?"; on Yes empties
// the four stores (a failure is reported). True when the user said Yes: the program is
// then to end.
bool delete_all_data(Session& session, QtHost& host);

// Writes the articles that match `criteria` to `path` (core export; the file is replaced
// whole or, on a failure, not at all). Articles that could not be read are told once, after
// the export.
void export_selection_to(Session& session, QtHost& host, QWidget* owner,
                         const ArticleRecord& criteria, const QString& path);

// command::test_stores, reorganise_articles or reorganise_texts (other numbers: nothing).
void run_maintenance(int command, Session& session, QtHost& host, QWidget* owner);

// Writes TEXTIDX and ARTIKIDX into the data directory; an entry out of order is shown in a
// box "1=n   2=n+1" with OK (go on) and Cancel (end that file's listing).
void write_index_listings_of(Session& session, QtHost& host, QWidget* owner);

}  // namespace dn::gui
