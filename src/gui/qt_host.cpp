/*
 * Carries out the interactive host: each message or question is a QMessageBox built on the stack
 * with the owner as parent and run modally with exec under an ArrowCursor. Progress, counters and
 * the file name go to the progress view, and only while one is set.
 */
#include "gui/qt_host.h"

#include <QApplication>
#include <QMessageBox>

#include "gui/wait_cursor.h"
#include "platform/messages.h"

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

}  // namespace

void QtHost::show_message(const std::string& caption, const std::string& text, Icon icon) {
  // Declared before the box so that it is destroyed after it: the arrow stays until the box is
  // gone, and the vector state is cleared only then.
  ArrowCursor arrow;
  QMessageBox box(box_icon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, owner_);
  box.exec();
}

bool QtHost::ask_yes_no(const std::string& caption, const std::string& text, Icon icon,
                        bool default_no) {
  ArrowCursor arrow;
  QMessageBox box(box_icon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(default_no ? QMessageBox::No : QMessageBox::Yes);
  // Any result other than Yes, such as closing the box, answers no.
  return box.exec() == QMessageBox::Yes;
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
  // Without a view the answer is false, so nothing here can cancel the operation.
  return view_ != nullptr && view_->show_percent(percent);
}

}  // namespace dn::gui
