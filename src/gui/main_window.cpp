#include "gui/main_window.h"

#include "platform/messages.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "shell/window_placement.h"

namespace dn::gui {

namespace {

WindowRect to_rect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
  setWindowTitle(kCaption);
}

void MainWindow::place(const WindowRect& frame) {
  std::vector<WindowRect> screens;
  for (QScreen* screen : QGuiApplication::screens()) {
    screens.push_back(to_rect(screen->availableGeometry()));
  }
  WindowRect primary = screens.empty() ? frame : WindowRect{};
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    primary = to_rect(screen->availableGeometry());
  }
  placement_ = keep_on_screen(frame, screens, primary);
  apply_placement();
}

void MainWindow::apply_placement() {
  // move() places the outer frame; resize() sets the inner size, so the frame is taken off.
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  const int extra_width = outer.width() - inner.width();
  const int extra_height = outer.height() - inner.height();
  resize(std::max(1, placement_.width - extra_width),
         std::max(1, placement_.height - extra_height));
  move(placement_.x, placement_.y);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  // The frame's size is known only once the window system has decorated the window.
  QTimer::singleShot(0, this, [this] {
    if (to_rect(frameGeometry()).width != placement_.width ||
        frameGeometry().height() != placement_.height) {
      apply_placement();
    }
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Status s = session_.config().store_interactive_end(
      to_rect(frameGeometry()), session_.prices.data_currency, session_.prices.show_in_euro);
  if (!s.ok()) {
    QMessageBox::warning(this, kCaption, QString::fromUtf8(settings_not_saved_text(s)));
  }
  event->accept();
}

}  // namespace dn::gui
