// The cursors around core work that runs on the GUI thread.
//
//   WaitCursor   the wait cursor for the length of a scope (stepping, a selection's first
//                match, deleting all data, a progress display's whole operation).
//   ArrowCursor  the arrow over it while a message box asks or tells something in the
//                middle of such work.
//
// Both clear what Qt's own code may have left in the vector registers
// (platform/vector_state.h) where core work goes on: WaitCursor as the work begins,
// ArrowCursor as the box is gone. So the work, and the threads it starts, run at full speed.
//
// Threads: the GUI thread.
#pragma once

namespace dn::gui {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Declared before the message box, so that it ends after the box is destroyed.
class ArrowCursor {
 public:
  ArrowCursor();
  ~ArrowCursor();
  ArrowCursor(const ArrowCursor&) = delete;
  ArrowCursor& operator=(const ArrowCursor&) = delete;
};

}  // namespace dn::gui
