#include "gui/screen_place.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "shell/window_placement.h"

namespace dn::gui {

void center_on_screen(QWidget* dialog) {
  QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  dialog->adjustSize();
  const QRect all = screen->geometry();
  // Before the first show the frame is unknown: centre the client area then.
  const QSize frame = dialog->isVisible() ? dialog->frameGeometry().size() : dialog->size();
  const DialogPosition at = dn::center_on_screen(frame.width(), frame.height(),
                                                 {all.x(), all.y(), all.width(), all.height()});
  dialog->move(at.x, at.y);
}

void place_in_dialog_units(QWidget* dialog, const QWidget* owner, int x, int y) {
  const QFontMetrics fm(dialog->font());
  // The average width of the letters, as the dialog base unit is measured.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int bx = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
  const DialogPosition offset = dialog_units_to_pixels(x, y, bx, fm.height());
  const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
  dialog->move(origin.x() + offset.x, origin.y() + offset.y);
}

}  // namespace dn::gui
