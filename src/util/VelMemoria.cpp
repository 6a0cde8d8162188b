#include "util/VelMemoria.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace velmora {

void PrepararMemoriaDoLote() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  // The threads that help write a long document allocate from this heap
  // too, instead of each faulting in an arena of its own.
  mallopt(M_ARENA_MAX, 1);

  constexpr std::size_t kReserva = 64u << 20;
  constexpr std::uintptr_t kPagina = 4096;
  const auto antes = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, static_cast<int>(kReserva));
  void* volatile bloco = std::malloc(1 << 20);  // volatile: kept, so that the heap grows now
  std::free(bloco);
  mallopt(M_TOP_PAD, 128 << 10);  // the default again
  const auto depois = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t inicio = (antes + kPagina - 1) & ~(kPagina - 1);
  if (depois > inicio) madvise(reinterpret_cast<void*>(inicio), depois - inicio, MADV_HUGEPAGE);
}

}  // namespace velmora
