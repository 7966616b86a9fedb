// The progress field (control 1080) of the import dialogs and of "PRINTDLG": a frame, the
// part done in the colour 127/0/127, the rest white, and "p %" centred near the top (white
// where it lies on the coloured part, to stay readable), drawn from
// shell/progress_bar_layout.h. It keeps the last percentage and repaints only when a
// new one arrives.
//
// Threads: the GUI thread.
#pragma once

#include <QWidget>

namespace dn::gui {

class ProgressBar : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressBar(QWidget* parent = nullptr);

  // Shows `percent` (held to 0..100). The field is repainted when the window system next
  // gets to it (at once within a progress step, which lets the events run).
  void set_percent(int percent);
  int percent() const { return percent_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int percent_ = 0;
};

}  // namespace dn::gui
