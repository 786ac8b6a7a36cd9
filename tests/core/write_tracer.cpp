/*
 * Makes a bitmap's pages read-only, runs the drawing, and has a SIGSEGV handler note the first
 * write to a page before unlocking it. Handler and tracer share file-level state, so only one
 * trace may run at a time.
 */
#include "write_tracer.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int MaxNotes = 4096;
std::uintptr_t GuardLo = 0, GuardHi = 0, PageSize = 0;
std::uintptr_t Notes[MaxNotes];
volatile sig_atomic_t NoteCount = 0;
struct sigaction Previous;

void OnFault(int sig, siginfo_t* info, void*) {
  const auto addr = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (addr < GuardLo || addr >= GuardHi) {
    // Not ours: let the previous handling take the fault.
    sigaction(sig, &Previous, nullptr);
    // Returning reruns the faulting instruction, now under the restored handling.
    return;
  }
  // Past 4096 notes, pages are still opened but no longer recorded.
  if (NoteCount < MaxNotes) {
    Notes[NoteCount] = addr;
    NoteCount = NoteCount + 1;
  }
  // With 4096-byte pages, 0x12345 becomes 0x12000. Once the page is writable the retried write
  // succeeds, and later ones there don't trap.
  const std::uintptr_t page = addr & ~(PageSize - 1);
  mprotect(reinterpret_cast<void*>(page), PageSize, PROT_READ | PROT_WRITE);
}

}  // namespace

bool WriteTracingAvailable() {
  // WebAssembly has no memory protection to trap on.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__EMSCRIPTEN__)
  return false;
#else
  return true;
#endif
}

std::vector<TPixelPoint> TraceFirstWrites(TBitmap& Bitmap, const std::function<void()>& Draw) {
  PageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(Bitmap.ScanLine(0));
  const std::uintptr_t end = start + static_cast<std::uintptr_t>(Bitmap.Stride()) * Bitmap.Height();
  if (static_cast<std::uintptr_t>(Bitmap.Stride()) <= PageSize) std::abort();
  GuardLo = start & ~(PageSize - 1);
  GuardHi = (end + PageSize - 1) & ~(PageSize - 1);
  NoteCount = 0;

  struct sigaction sa {};
  sa.sa_sigaction = OnFault;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, &Previous);
  // The handler must be in place before the pages are locked.
  mprotect(reinterpret_cast<void*>(GuardLo), GuardHi - GuardLo, PROT_READ);
  Draw();
  mprotect(reinterpret_cast<void*>(GuardLo), GuardHi - GuardLo, PROT_READ | PROT_WRITE);
  sigaction(SIGSEGV, &Previous, nullptr);

  std::vector<TPixelPoint> firsts;
  for (int k = 0; k < NoteCount; ++k) {
    // The guarded range is rounded out to whole pages, so it can take in bytes beside the bitmap.
    if (Notes[k] < start || Notes[k] >= end) continue;
    const std::uintptr_t offset = Notes[k] - start;
    // With a stride of 6000, offset 12007 is row 2, byte 7, column 2.
    const auto row = static_cast<std::int32_t>(offset / Bitmap.Stride());
    const auto col = static_cast<std::int32_t>(offset % Bitmap.Stride() / 3);
    firsts.push_back({col, row});
  }
  return firsts;
}
