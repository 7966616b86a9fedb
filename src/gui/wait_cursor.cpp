/*
 * Sets Qt's override cursor in each constructor and restores it in the destructor. Override
 * cursors stack, so an ArrowCursor inside a WaitCursor returns to the wait cursor.
 */
#include "gui/wait_cursor.h"

#include <QApplication>

#include "platform/vector_state.h"

namespace dn::gui {

WaitCursor::WaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  clear_vector_upper_state();
}

WaitCursor::~WaitCursor() {
  QApplication::restoreOverrideCursor();
}

ArrowCursor::ArrowCursor() {
  QApplication::setOverrideCursor(Qt::ArrowCursor);
}

ArrowCursor::~ArrowCursor() {
  QApplication::restoreOverrideCursor();
  clear_vector_upper_state();
}

}  // namespace dn::gui
