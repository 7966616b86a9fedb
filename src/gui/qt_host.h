// The Host of the interactive program: messages and questions as modal message boxes owned
// by a window, with the caption and icon the operation names and German buttons (the
// application loads Qt's German texts), and the system beep. While a box is open the arrow
// cursor shows, also in the middle of an operation that shows the wait cursor.
//
// Progress: an operation with a progress display (an import dialog, "PRINTDLG") hands its
// ProgressView to the host for the length of the run; the host forwards percentages,
// counters and the file name to it. Without a view nothing is drawn.
//
// Threads: the GUI thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/host.h"

namespace dn::gui {

// What a window that shows an operation's progress offers the host.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // Draw `percent` (0..100); return true when the user asked to cancel (ESC) since the
  // last call.
  virtual bool show_percent(int percent) = 0;
  virtual void show_counter(Counter counter, long value) = 0;
  virtual void show_file_name(const std::string& path) = 0;
};

class QtHost final : public Host {
 public:
  // Message boxes are owned by `owner` (may be null: no owner). The owner is watched, not
  // owned.
  explicit QtHost(QWidget* owner) : owner_(owner) {}

  bool interactive() const override { return true; }
  void show_message(const std::string& caption, const std::string& text, Icon icon) override;
  bool ask_yes_no(const std::string& caption, const std::string& text, Icon icon,
                  bool default_no) override;
  void show_counter(Counter counter, long value) override;
  void show_file_name(const std::string& path) override;
  void beep() override;

  // The view of the running operation, or null when it has ended. Not owned. Set for the
  // length of an operation by a ProgressScope (progress_scope.h).
  void set_progress_view(ProgressView* view) { view_ = view; }
  // True while an operation with a progress view runs: no other command may start.
  bool busy() const { return view_ != nullptr; }

 protected:
  bool on_progress(int percent) override;

 private:
  QPointer<QWidget> owner_;
  ProgressView* view_ = nullptr;
};

// Says that a command's dialog is still being built ("kommt bald"), for the menu items of
// work in progress.
void show_not_built_yet(Host& host);

}  // namespace dn::gui
