// The wait cursor for the length of a scope, around core work that runs on the GUI thread
// (stepping, a selection's first match, deleting all data, a progress display's whole
// operation). It also clears what Qt's own code may have left in the vector registers
// (platform/vector_state.h), so that the work, and the threads it starts, run at full speed.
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

}  // namespace dn::gui
