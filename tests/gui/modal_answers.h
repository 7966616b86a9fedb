// Answers the modal windows of a test as they come up, from a timer that runs in every
// event loop: the dialogs' and message boxes' own, and the progress steps of a running
// operation. Header-only; each Qt Test executable includes it.
#pragma once

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace dn::gui::test {

class ModalAnswers : public QObject {
 public:
  ModalAnswers() {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswers::tick);
    timer_.start();
  }

  // Answers to the message boxes in turn; when none is left, the default button (or the
  // only one).
  QList<QMessageBox::StandardButton> answers;
  // "caption: text" of every message box, in turn.
  QStringList boxes;
  // Runs at every turn of an event loop with the modal window that is not a message box
  // (null when there is none).
  std::function<void(QWidget* modal)> each_turn;

 private:
  void tick() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      if (each_turn) each_turn(modal);
      return;
    }
    if (box == answered_) return;
    answered_ = box;
    boxes << box->windowTitle() + ": " + box->text();
    QAbstractButton* button = nullptr;
    if (!answers.isEmpty()) {
      button = box->button(answers.takeFirst());
    } else {
      button = box->defaultButton() != nullptr ? box->defaultButton() : box->buttons().value(0);
    }
    if (button != nullptr) QTimer::singleShot(0, button, &QAbstractButton::click);
  }

  QTimer timer_;
  QPointer<QMessageBox> answered_;
};

}  // namespace dn::gui::test
