/*
 * Each command wraps a core store operation in a scoped wait cursor or progress dialog, then
 * reports the outcome through the host's message boxes. The scope objects sit in inner blocks, so
 * the cursor is restored or the dialog is closed before any message box appears.
 */
#include "gui/data_commands.h"

#include <QFile>
#include <QMessageBox>

#include "browse/export.h"
#include "gui/print_dialog.h"
#include "gui/wait_cursor.h"
#include "maintenance/reorganise.h"
#include "maintenance/store_test.h"
#include "platform/messages.h"
#include "shell/commands.h"
#include "shell/index_listing.h"

namespace dn::gui {

bool delete_all_data(Session& session, QtHost& host) {
  if (!host.ask_yes_no(kCaption, kDeleteAllQuestion, Icon::question, false)) {
    return false;
  }
  Status s;
  {
    // The wait cursor lasts only while the stores are emptied; the block ends it before the
    // warning box opens.
    WaitCursor wait;
    s = session.stores().delete_all_data();
  }
  if (!s.ok()) {
    host.show_message(kCaption, delete_all_failed_text(s), Icon::warning);
  }
  // Once the user has said Yes, the result is true even if the deletion failed; only a No returns
  // false.
  return true;
}

void export_selection_to(Session& session, QtHost& host, QWidget* owner,
                         const ArticleRecord& criteria, const QString& path) {
  ExportResult result;
  {
    // The progress dialog lives only for the export. encodeName turns the chosen path into the
    // local file-name encoding that the core export takes.
    PrintDialogScope progress(host, owner);
    result = export_selection(session.stores(), criteria, session.prices,
                              QFile::encodeName(path).toStdString(), host);
  }
  // The unreadable articles are counted during the export and reported in one box afterwards, not
  // one box per article.
  if (result.unreadable > 0) {
    host.show_message(kCaption, unreadable_articles_text(result.unreadable), Icon::warning);
  }
}

void run_maintenance(int command, Session& session, QtHost& host, QWidget* owner) {
  // The progress scope spans the whole switch, so each of the three maintenance runs reports its
  // progress through the same dialog.
  PrintDialogScope progress(host, owner);
  StoreSet& stores = session.stores();
  switch (command) {
    case command::test_stores:
      test_stores(stores, host);
      break;
    case command::reorganise_articles:
      reorganise_articles(stores, host);
      break;
    case command::reorganise_texts:
      reorganise_texts(stores, host);
      break;
    default:
      break;
  }
}

void write_index_listings_of(Session& session, QtHost& host, QWidget* owner) {
  Status s;
  {
    WaitCursor wait;
    s = write_index_listings(
        session.stores(), session.data_dir(), [owner](const std::string& text) {
          ArrowCursor arrow;
          QMessageBox box(QMessageBox::NoIcon, kDisorderCaption, QString::fromStdString(text),
                          QMessageBox::Ok | QMessageBox::Cancel, owner);
          return box.exec() == QMessageBox::Ok;
        });
  }
  // On a failure only the warning is shown; the success message naming both listing files is
  // skipped.
  if (!s.ok()) {
    host.show_message(kCaption, index_listings_failed_text(s), Icon::warning);
    return;
  }
  host.show_message(kCaption, index_listings_written_text(kTextListingName, kArticleListingName),
                    Icon::information);
}

}  // namespace dn::gui
