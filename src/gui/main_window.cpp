/*
 * Builds the main window around an ArticlePane, with menus and shortcuts from generic_menu and
 * accelerators and a KeyRouter for focus-independent keys. Menu actions, shortcuts, routed window
 * keys and the pane's main_command signal all end in run_command. run_command hands pane commands
 * to the pane and runs the others here, often through helpers that receive session_ and host_.
 * host_.busy() is checked at each entry point (run_command, the router sink, run_import, drag
 * enter, close), so that only one operation runs at a time. place sets the outer rectangle, the
 * first show applies it again once the frame size is known, and closeEvent writes the rectangle
 * and the currency settings to the configuration.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>

#include "gui/about_box.h"
#include "gui/ansi_text.h"
#include "gui/article_pane.h"
#include "gui/data_commands.h"
#include "gui/help_window.h"
#include "gui/import_dialogs.h"
#include "gui/key_router.h"
#include "gui/resources.h"
#include "gui/screen_place.h"
#include "gui/selection_dialog.h"
#include "gui/settings_dialogs.h"
#include "gui/wait_cursor.h"
#include "shell/clipboard_text.h"
#include "shell/commands.h"
#include "shell/file_choice.h"
#include "shell/menu_table.h"
#include "shell/window_placement.h"

namespace dn::gui {

namespace {

// Copies the fields in the order x, y, width, height.
WindowRect to_rect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

// The menu bar's style with one change: menus after a separator go to the right end of the
// bar (few styles do it on their own).
class MenuBarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // A nonzero hint makes the bar honour separators. Every other hint comes from the base style.
    if (hint == QStyle::SH_DrawMenuBarSeparator) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent), session_(session), host_(this) {
  setWindowTitle(kCaption);
  setWindowIcon(program_icon());
  // The pane gets this window as its Qt parent and is deleted with it. host_ is constructed before
  // this body runs, so the reference the pane receives is valid.
  pane_ = new ArticlePane(session_.stores(), session_.prices, host_, session_.config(), this);
  setCentralWidget(pane_);
  connect(pane_, &ArticlePane::main_command, this, &MainWindow::run_command);
  build_menu();
  // The router is a child of the window and ends with it. The busy check is repeated here because
  // keys routed to the pane bypass run_command.
  new KeyRouter(this, [this](KeyTarget target, int id) {
    if (host_.busy()) return;
    if (target == KeyTarget::pane) {
      pane_->run_command(id);
    } else {
      run_command(id);
    }
  });
  // Until keep_minimum_size runs after the first show, the outer minimum is applied to the inner
  // size.
  setMinimumSize(kMinWidth, kMinHeight);
  setAcceptDrops(true);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_menu() {
  QMenuBar* bar = menuBar();
  // QWidget::setStyle does not take ownership, so the style is parented to the bar and deleted
  // with it.
  auto* style = new MenuBarStyle;
  style->setParent(bar);
  bar->setStyle(style);
  for (const MenuPopup& popup : generic_menu()) {
    // Items after a separator in the menu bar go to its right end, where the style allows.
    if (popup.at_right_end) bar->addSeparator();
    QMenu* menu = bar->addMenu(QString::fromUtf8(popup.title.data(), popup.title.size()));
    for (const MenuItem& item : popup.items) {
      if (item.is_separator()) {
        menu->addSeparator();
        continue;
      }
      // The key hint after "\t" is part of the text; Qt shows it right-aligned.
      QAction* action = menu->addAction(QString::fromUtf8(item.text.data(), item.text.size()));
      const int id = item.command;
      connect(action, &QAction::triggered, this, [this, id] { run_command(id); });
      // When several items carry the same command, the action of the last one stays in actions_
      // and receives its shortcuts.
      actions_[id] = action;
    }
  }
  // Keys are grouped by command, so two accelerators for one command give one action with two
  // sequences in a single setShortcuts call.
  std::map<int, QList<QKeySequence>> keys;
  for (const Accelerator& a : accelerators()) keys[a.command].append(key_sequence(a.key));
  for (const auto& [id, sequences] : keys) {
    QAction* action = action_for(id);
    // A command that has no menu item gets a hidden action on the window, so its shortcut still
    // fires while the window is active.
    if (action == nullptr) {
      action = new QAction(this);
      connect(action, &QAction::triggered, this, [this, id = id] { run_command(id); });
      addAction(action);
    }
    action->setShortcuts(sequences);
  }
}

QAction* MainWindow::action_for(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::run_command(int id) {
  // One command at a time: while an operation runs, a timer or a queued signal may still
  // reach here.
  if (host_.busy()) return;
  // Pane commands are tested before the switch, so any of them that has a case below is still
  // handled by the pane.
  if (is_pane_command(id)) {
    pane_->run_command(id);
    return;
  }
  switch (id) {
    case command::about:
      show_about();
      break;
    case command::exit:
      close();
      break;
    case command::help:
      show_help();
      break;
    case command::copy:
      copy_article();
      break;
    case command::search:
      pane_->run_command(pane_command::search);
      break;
    case command::copper:
      edit_copper();
      break;
    case command::currency:
      edit_currency();
      break;
    case command::selection:
      run_selection(*pane_, session_.config(), host_, this);
      break;
    case command::import_articles:
    case command::import_discounts:
    case command::import_groups:
    case command::import_prices:
      choose_and_import(id);
      break;
    case command::delete_all:
      // The window closes only when delete_all_data reports true.
      if (delete_all_data(session_, host_)) close();
      break;
    case command::export_selection:
      export_selection();
      break;
    case command::test_stores:
    case command::reorganise_articles:
    case command::reorganise_texts:
      run_maintenance(id, session_, host_, pane_);
      // The maintenance commands can change the stores under the current article, so it is read
      // again.
      show_current_again();
      break;
    case command::index_listing:
      write_index_listings_of(session_, host_, this);
      break;
    default:
      break;
  }
}

void MainWindow::choose_and_import(int command) {
  // A cancelled file dialog gives an empty path, and nothing is imported.
  const QString path =
      choose_file_(this, import_file_request(command, QString::fromStdString(session_.data_dir())));
  if (!path.isEmpty()) run_import(command, path);
}

void MainWindow::run_import(int command, const QString& path) {
  // Needed because a drop reaches here later, through a timer, after the busy state may have
  // changed.
  if (host_.busy()) return;
  std::unique_ptr<ImportDialog> dialog = make_import_dialog(command, session_, host_, path, this);
  // A null dialog means the command has no import dialog, and nothing happens.
  if (dialog == nullptr) return;
  dialog->exec();
  dialog.reset();
  show_current_again();
}

void MainWindow::export_selection() {
  const QString path = choose_file_(this, export_file_request());
  if (path.isEmpty()) return;
  export_selection_to(session_, host_, pane_, pane_->browser().selection_criteria, path);
  show_current_again();
}

void MainWindow::show_current_again() {
  pane_->browser().show_current();
  pane_->refresh(true);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // The drag is accepted only for exactly one local file whose name maps to an import command.
  // Otherwise the cursor shows the drop as refused.
  if (!host_.busy() && urls.size() == 1 && urls.first().isLocalFile() &&
      import_command_for_file(QFile::encodeName(urls.first().toLocalFile()).toStdString())) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return;
  const QString path = urls.first().toLocalFile();
  const std::optional<int> command = import_command_for_file(QFile::encodeName(path).toStdString());
  if (!command) return;
  event->acceptProposedAction();
  // The dialog opens once the drop has ended, so the program the file came from is not
  // kept waiting for it.
  QTimer::singleShot(0, this, [this, command = *command, path] { run_import(command, path); });
}

void MainWindow::copy_article() {
  WaitCursor wait;
  const std::string text = clipboard_text(pane_->browser().current(), session_.prices);
  host_.beep();
  QGuiApplication::clipboard()->setText(from_ansi(text));
}

void MainWindow::show_about() {
  AboutBox box(this);
  box.exec();
}

void MainWindow::show_help() {
  // help_ is a QPointer, so it becomes null if the help window has been deleted, and a new one is
  // created then.
  if (help_ == nullptr) help_ = new HelpWindow(this);
  help_->show_page();
}

void MainWindow::edit_currency() {
  CurrencyDialog dialog(session_.prices, this);
  // The pane is repainted only when the dialog is accepted.
  if (dialog.exec() == QDialog::Accepted) pane_->refresh(true);
}

void MainWindow::edit_copper() {
  CopperDialog dialog(session_.prices, session_.config(), host_, this);
  // Places the dialog at 80, 40 dialog units from the pane.
  place_in_dialog_units(&dialog, pane_, 80, 40);
  dialog.exec();
  // The price read when the dialog opened is in force also after a cancel.
  pane_->refresh(true);
}

void MainWindow::place(const WindowRect& frame) {
  // on_attached_screen moves a rectangle that lies on no screen onto the primary one.
  placement_ = on_attached_screen(frame);
  placed_ = true;
  apply_placement();
}

void MainWindow::apply_placement() {
  // move() places the outer frame; resize() sets the inner size, so the frame is taken off.
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  const int extra_width = outer.width() - inner.width();
  const int extra_height = outer.height() - inner.height();
  // Example: for a stored 600 by 500 rectangle and a frame 16 wider and 39 taller than the inside,
  // this gives resize(584, 461). Before the first show the two rectangles may match, which is why
  // the placement is applied again later. max(1, …) keeps the size positive when the frame is
  // larger than the stored size.
  resize(std::max(1, placement_.width - extra_width),
         std::max(1, placement_.height - extra_height));
  move(placement_.x, placement_.y);
}

void MainWindow::keep_minimum_size() {
  // The smallest size is one of the outer frame; Qt limits the inner size.
  const int extra_width = frameGeometry().width() - geometry().width();
  const int extra_height = frameGeometry().height() - geometry().height();
  // Example: with kMinWidth 410 and a frame 16 pixels wider than the inside, the inner minimum
  // becomes 394.
  setMinimumSize(std::max(1, kMinWidth - extra_width), std::max(1, kMinHeight - extra_height));
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  // The frame's size is known only once the window system has decorated the window.
  QTimer::singleShot(0, this, [this] {
    keep_minimum_size();
    // The placement is applied again only when the outer size differs from the stored one.
    if (placed_ && (frameGeometry().width() != placement_.width ||
                    frameGeometry().height() != placement_.height)) {
      apply_placement();
    }
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // While busy, the close is ignored: the window stays and nothing is saved.
  if (host_.busy()) {
    event->ignore();
    return;
  }
  Status s = session_.config().store_interactive_end(
      to_rect(frameGeometry()), session_.prices.data_currency, session_.prices.show_in_euro);
  // A failed save only warns; the close still goes ahead.
  if (!s.ok()) {
    QMessageBox::warning(this, kCaption, QString::fromUtf8(settings_not_saved_text(s)));
  }
  // The help window is closed together with the main window.
  if (help_ != nullptr) help_->close();
  event->accept();
}

}  // namespace dn::gui
