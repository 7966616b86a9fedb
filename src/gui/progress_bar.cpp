#include "gui/progress_bar.h"

#include <algorithm>

#include <QPainter>

#include "shell/progress_bar_layout.h"

namespace dn::gui {

namespace {

QRect to_qrect(const PixelRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::set_percent(int percent) {
  const int p = std::clamp(percent, 0, 100);
  if (p == percent_) return;
  percent_ = p;
  update();
}

QSize ProgressBar::sizeHint() const {
  // Room for "100 %" with the blank above it and the frame.
  const int text_height = fontMetrics().height();
  return {fontMetrics().horizontalAdvance(QStringLiteral("100 %")) * 4, text_height + 4};
}

QSize ProgressBar::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 8, sizeHint().height()};
}

void ProgressBar::paintEvent(QPaintEvent*) {
  const ProgressBarLayout l = progress_bar_layout(percent_, width(), height());
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const QPoint corners[] = {
      {0, 0}, {l.frame_right, 0}, {l.frame_right, l.frame_bottom}, {0, l.frame_bottom}, {0, 0}};
  painter.drawPolyline(corners, 5);
  if (!l.done.empty()) {
    painter.fillRect(to_qrect(l.done), QColor(kProgressRed, kProgressGreen, kProgressBlue));
  }
  if (!l.rest.empty()) painter.fillRect(to_qrect(l.rest), Qt::white);
  const QString text = QString::fromStdString(l.text);
  const QPoint at(l.text_center_x - painter.fontMetrics().horizontalAdvance(text) / 2,
                  l.text_top + painter.fontMetrics().ascent());
  // The text in the field's colour, and white where it lies on the coloured part, so that
  // "50 %" stays readable where the bar has reached it.
  painter.drawText(at, text);
  if (!l.done.empty()) {
    painter.setClipRect(to_qrect(l.done));
    painter.setPen(Qt::white);
    painter.drawText(at, text);
  }
}

}  // namespace dn::gui
