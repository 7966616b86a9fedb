// Exhausted memory ends the program with the one fixed German message.
// The message is kOutOfMemoryText (platform/messages.h).
#pragma once

#include "platform/messages.h"

namespace dn {

// Writes the message to standard error and ends the process with exit code 1.
[[noreturn]] void fatal_out_of_memory();

// Makes a failing `new` end the program through fatal_out_of_memory. An interactive start
// may pass a function that shows the message in a window first (it must not allocate much).
using FatalNotifier = void (*)(const char* text);
void install_out_of_memory_handler(FatalNotifier notify = nullptr);

}  // namespace dn
