#include "platform/fatal.h"

#include <unistd.h>

#include <cstring>
#include <new>

namespace dn {

namespace {
// Set once at start, before any other thread exists; read only by the new-handler.
FatalNotifier g_notifier = nullptr;

void on_new_failure() {
  fatal_out_of_memory();
}
}  // namespace

void fatal_out_of_memory() {
  if (g_notifier != nullptr) g_notifier(kOutOfMemoryText);
  const char* text = kOutOfMemoryText;
  ssize_t ignored = ::write(2, text, std::strlen(text));
  ignored = ::write(2, "\n", 1);
  (void)ignored;
  ::_exit(1);
}

void install_out_of_memory_handler(FatalNotifier notify) {
  g_notifier = notify;
  std::set_new_handler(on_new_failure);
}

}  // namespace dn
