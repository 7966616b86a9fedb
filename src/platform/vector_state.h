// The upper halves of the processor's AVX registers, made clean again.
//
// Libraries the window runs on (drawing, image conversion, OpenGL drivers) may use 256- or
// 512-bit vector code and return with the upper halves of the registers still in use. Code
// built for SSE (ours, which has to run on processors without AVX) then gets a false
// dependency on every vector instruction: an import started from the window took nearly
// twice as long as the same import without a window, and the search 1.6 times, all of it in
// ordinary copies and comparisons.
// A new thread inherits the state of the thread that started it.
//
// clear_vector_upper_state() clears the upper halves where the processor has AVX and does
// nothing elsewhere; it costs a few cycles. Call it where core work resumes after such
// library code has run (the GUI's event processing, message boxes) and at the start of
// every thread the program starts.
//
// Threads: any; it acts on the calling thread.
#pragma once

namespace dn {

void clear_vector_upper_state();

}  // namespace dn
