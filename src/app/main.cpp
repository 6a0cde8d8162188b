// Velmora: prints the DANFE of every NF-e in an XML file.
//
// This program runs what needs no display (--list, --pdf, the help, the
// version) without any Qt or GUI library, so a batch run starts in a few
// milliseconds. The window is the program velmora-janela, beside this one,
// which is started in its place with the same arguments.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "util/VelUtil.h"

namespace {

// Replaces this process by the window program, found beside this one (never
// through PATH). Returns only when it cannot be started.
int AbrirJanela(char* argv[]) {
  const std::string pasta = velmora::ApplicationPath();  // empty when unknown
  const std::string janela = pasta + "velmora-janela";
  if (!pasta.empty()) execv(janela.c_str(), argv);
  std::cerr << "velmora: não foi possível abrir a janela (" << janela
            << "): " << std::strerror(pasta.empty() ? ENOENT : errno) << '\n';
  return 1;
}

// Grows the heap once by kReserva (address space only) and asks the system
// for huge pages on that stretch. A long note touches some 15 MB while it is
// read, laid out and written; in pages of 4 KB that is thousands of page
// faults, which cost a short-lived process more than any other single
// thing. Where huge pages are off, or the heap cannot grow, nothing changes.
void ReservarHeapEmPaginasGrandes() {
  constexpr std::size_t kReserva = 64u << 20;
  constexpr std::uintptr_t kPagina = 4096;
  const auto antes = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, static_cast<int>(kReserva));
  void* volatile bloco = malloc(1 << 20);  // volatile: kept, so that the heap grows now
  free(bloco);
  mallopt(M_TOP_PAD, 128 << 10);  // the default again
  const auto depois = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t inicio = (antes + kPagina - 1) & ~(kPagina - 1);
  if (depois > inicio) madvise(reinterpret_cast<void*>(inicio), depois - inicio, MADV_HUGEPAGE);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The arguments as bytes: a file name that is not valid UTF-8 still names
  // its file.
  const std::vector<std::string> argumentos(argv, argv + argc);
  if (!velmora::app::PedeModoLote(argumentos)) return AbrirJanela(argv);
  // The batch commands measure text from the font files and write PDF files
  // themselves: no GUI, no platform plugin, no printer system. Memory freed
  // while one note is read, laid out and written is used again for the next
  // piece instead of going back to the system (a short-lived process pays a
  // page fault for every page the system hands it anew).
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  ReservarHeapEmPaginasGrandes();
  return velmora::app::RunCommandLine(argumentos, std::cout, std::cerr);
}
