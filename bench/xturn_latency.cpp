// xturn-latency: how long the X server takes from a pointer motion over the
// held picture to the view window's new picture, as the server sees both:
// the pointer is warped, which the server delivers to the program as motion,
// and the time runs until the server reports the window's content damaged.
//
//   xturn-latency WINDOW-ID X Y SAMPLES
//
// The left button must already be down on the picture at X, Y (screen
// coordinates). The pointer then goes back and forth between X and X - 2,
// one degree each way. Prints every sample in microseconds, then the median.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Takes every queued event; true when one of them is a damage report.
bool TakeEvents(Display* X, int DamageEvent) {
  bool damaged = false;
  while (XPending(X) > 0) {
    XEvent event;
    XNextEvent(X, &event);
    if (event.type == DamageEvent + XDamageNotify) damaged = true;
  }
  return damaged;
}

// Waits up to a second for a damage report.
bool AwaitDamage(Display* X, int DamageEvent) {
  const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < end) {
    if (TakeEvents(X, DamageEvent)) return true;
    pollfd fd{ConnectionNumber(X), POLLIN, 0};
    poll(&fd, 1, 10);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: xturn-latency WINDOW-ID X Y SAMPLES\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), samples = std::atoi(argv[4]);
  Display* X = XOpenDisplay(nullptr);
  if (!X) {
    std::fprintf(stderr, "xturn-latency: no X display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(X, &damageEvent, &damageError)) {
    std::fprintf(stderr, "xturn-latency: the X server has no DAMAGE extension\n");
    return 2;
  }
  const Damage damage = XDamageCreate(X, window, XDamageReportNonEmpty);
  const Window root = DefaultRootWindow(X);

  std::vector<double> micros;
  for (int i = 0; i < samples; ++i) {
    // Let the last picture settle, then start from an undamaged window.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XDamageSubtract(X, damage, None, None);
    XSync(X, False);
    TakeEvents(X, damageEvent);

    const Clock::time_point start = Clock::now();
    XWarpPointer(X, None, root, 0, 0, 0, 0, i % 2 == 0 ? x - 2 : x, y);
    XFlush(X);
    if (!AwaitDamage(X, damageEvent)) {
      std::fprintf(stderr, "xturn-latency: motion %d changed nothing on the screen\n", i);
      return 1;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    std::printf("%.0f\n", micros.back());
  }
  std::sort(micros.begin(), micros.end());
  std::printf("median %.0f us of %d motions (min %.0f, max %.0f)\n", micros[micros.size() / 2],
              samples, micros.front(), micros.back());
  XDamageDestroy(X, damage);
  XCloseDisplay(X);
  return 0;
}
