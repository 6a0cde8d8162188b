// How the memory of a batch process is kept: see PrepararMemoriaDoLote.
#pragma once

namespace velmora {

// For a short process that reads, lays out and writes notes one after the
// other (the batch modes): memory freed while one note is handled is used
// again for the next instead of going back to the system, and the heap is
// grown once by 64 MB of address space on which the system is asked for
// huge pages. A long note touches some 15 MB; in pages of 4 KB that is
// thousands of page faults, which cost such a process more than any other
// single thing. Every thread of the process allocates from that heap.
// Where huge pages are off, or the heap cannot grow, only the
// first part applies. Call it once, early, before the work starts.
void PrepararMemoriaDoLote();

}  // namespace velmora
