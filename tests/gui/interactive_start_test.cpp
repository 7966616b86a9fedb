// A second interactive start: the refusal is shown in a message box, and the run ends with
// exit code 3 without a main window. The start makes its own QApplication, so this test has
// a main of its own: a start-up routine of the application answers the box.
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "gui/interactive_start.h"
#include "platform/env.h"
#include "platform/instance_lock.h"
#include "platform/messages.h"

namespace {

// What the box showed when it was answered.
struct Shown {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int windows = -1;  // top-level widgets besides the box
};
Shown& shown() {
  static Shown s;
  return s;
}

// Runs as soon as the start creates its QApplication: waits for the modal box, notes what
// it shows and closes it.
void answer_the_box() {
  auto* poll = new QTimer();
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shown().text = box->text();
    shown().icon = box->icon();
    shown().windows = static_cast<int>(QApplication::topLevelWidgets().size()) - 1;
    box->done(QMessageBox::Ok);
    poll->deleteLater();
  });
  poll->start(10);
}

int failed(const char* what) {
  std::fprintf(stderr, "FAIL: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir lock_dir;
  const std::string lock_path = lock_dir.filePath("KESTRAVU.lock").toStdString();
  dn::InstanceLock first(lock_path);
  if (!first.acquire().ok()) return failed("the first instance got no lock");

  dn::Session second(dn::posix_env());
  const dn::StartResult start = second.start(lock_path);
  if (start != dn::StartResult::second_instance) return failed("the second start was not refused");
  qAddPreRoutine(answer_the_box);
  const int code = dn::gui::run_interactive(argc, argv, second, start);

  if (code != 3) return failed("the exit code is not 3");
  if (shown().text != QString::fromUtf8(dn::kAlreadyRunningText))
    return failed("the box did not show the refusal");
  if (shown().icon != QMessageBox::Information) return failed("the box is no information");
  if (shown().windows != 0) return failed("a window was opened");
  std::puts("PASS: a second interactive start shows the refusal and ends with 3");
  return 0;
}
