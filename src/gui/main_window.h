// The main window "DATANORM Tessaro": the frame, the menu "GenericMenu" and the
// accelerators built from shell/menu_table.h, the keys routed before them (key_router.h),
// the article pane as the client area, and the dispatch of every command by its number
// (shell/commands.h) to the code that carries it out.
//
// While a long operation runs (an import, the export, a maintenance command) no other
// command starts: run_command does nothing, keys and clicks are held off (progress_scope.h)
// and the window does not close. A DATANORM file dropped on the window starts the import
// its name calls for (shell/file_choice.h), through the same dialog as from the menu.
//
// It is placed where the configuration says, kept on a screen, never smaller than 410 by
// 450 (outer frame), and at its close (close box, "Programm beenden" or close()) the end
// of the process is written to DATANORM.INI: the outer rectangle (MAINX, MAINY, MAINDX,
// MAINDY), WAEHRUNG and EURO.
//
// Threads: the GUI thread.
#pragma once

#include <map>

#include <QMainWindow>
#include <QPointer>

#include "gui/file_dialogs.h"
#include "gui/help_window.h"
#include "gui/qt_host.h"
#include "platform/messages.h"
#include "shell/config.h"
#include "shell/startup.h"

class QAction;

namespace dn::gui {

class ArticlePane;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The smallest outer size of the window.
  static constexpr int kMinWidth = kMainWidthDefault;
  static constexpr int kMinHeight = kMainHeightDefault;

  // `session` must have started `ready` and outlive the window.
  explicit MainWindow(Session& session, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Sets the outer rectangle to `frame`, moved onto the primary screen when it lies on none
  // (shell/window_placement.h). Applied again once the window system has reported the
  // frame's size after the first show.
  void place(const WindowRect& frame);

  // Carries out the command with this number, as the menu item, key or button that names
  // it does. Numbers no command has do nothing.
  void run_command(int id);

  // The menu item of a command, or null when the menu has none.
  QAction* action_for(int id) const;

  // Runs the import command (command::import_*) on `path` through its dialog, then shows
  // the current article again. Does nothing while another operation runs.
  void run_import(int command, const QString& path);

  // Replaces the file dialogs of the imports and the export (tests, measurements).
  void set_file_chooser(FileChooser chooser) { choose_file_ = std::move(chooser); }

  ArticlePane* pane() const { return pane_; }
  QtHost& host() { return host_; }
  HelpWindow* help_window() const { return help_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void build_menu();
  void apply_placement();
  void keep_minimum_size();
  void copy_article();
  void show_about();
  void show_help();
  void edit_currency();
  void edit_copper();
  void choose_and_import(int command);
  void export_selection();
  // Reads the current article again (the data changed under it) and shows it.
  void show_current_again();

  Session& session_;
  QtHost host_;
  ArticlePane* pane_ = nullptr;
  QPointer<HelpWindow> help_;
  std::map<int, QAction*> actions_;
  FileChooser choose_file_ = choose_file;
  WindowRect placement_;
  bool placed_ = false;
  bool shown_once_ = false;
};

}  // namespace dn::gui
