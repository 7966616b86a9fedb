#include "platform/vector_state.h"

namespace dn {

#if defined(__x86_64__) || defined(__i386__)

namespace {

__attribute__((target("avx"))) void zero_upper() {
  __builtin_ia32_vzeroupper();
}

}  // namespace

void clear_vector_upper_state() {
  // vzeroupper is an AVX instruction: on a processor without AVX it would fault.
  static const bool has_avx = __builtin_cpu_supports("avx");
  if (has_avx) zero_upper();
}

#else

void clear_vector_upper_state() {}

#endif

}  // namespace dn
