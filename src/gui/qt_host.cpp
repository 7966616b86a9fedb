#include "gui/qt_host.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/messages.h"
#include "platform/vector_state.h"

namespace dn::gui {

namespace {

QMessageBox::Icon box_icon(Icon icon) {
  switch (icon) {
    case Icon::information:
      return QMessageBox::Information;
    case Icon::warning:
      return QMessageBox::Warning;
    case Icon::error:
      return QMessageBox::Critical;
    case Icon::question:
      return QMessageBox::Question;
    case Icon::none:
      break;
  }
  return QMessageBox::NoIcon;
}

// The arrow for the length of a question or message, over the wait cursor of an operation.
class ArrowCursor {
 public:
  ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
  ArrowCursor(const ArrowCursor&) = delete;
  ArrowCursor& operator=(const ArrowCursor&) = delete;
};

}  // namespace

void QtHost::show_message(const std::string& caption, const std::string& text, Icon icon) {
  QMessageBox box(box_icon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, owner_);
  ArrowCursor arrow;
  box.exec();
  clear_vector_upper_state();
}

bool QtHost::ask_yes_no(const std::string& caption, const std::string& text, Icon icon,
                        bool default_no) {
  QMessageBox box(box_icon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(default_no ? QMessageBox::No : QMessageBox::Yes);
  ArrowCursor arrow;
  const bool yes = box.exec() == QMessageBox::Yes;
  clear_vector_upper_state();
  return yes;
}

void QtHost::show_counter(Counter counter, long value) {
  if (view_ != nullptr) view_->show_counter(counter, value);
}

void QtHost::show_file_name(const std::string& path) {
  if (view_ != nullptr) view_->show_file_name(path);
}

void QtHost::beep() {
  QApplication::beep();
}

bool QtHost::on_progress(int percent) {
  return view_ != nullptr && view_->show_percent(percent);
}

}  // namespace dn::gui
