// Test helper for a real X server (the one in $DISPLAY): checks what the
// screen shows, saves it, and asks windows to close as a window manager's
// close button does.
//
//   xscreen compare REF.png X Y W H   screen region vs the top left W x H of REF
//   xscreen fill RRGGBB X Y W H       screen region all of one colour
//   xscreen save FILE.png             the whole screen
//   xscreen close WINDOW-ID           WM_DELETE_WINDOW to the window
//   xscreen clipboard REF.png         the clipboard's image/png vs the whole REF
//
// Exit status: 0 as expected, 1 not, 2 usage or X errors.
// Qt's headers go first: Xlib defines macros (Status, None) that clash.
#include <QColor>
#include <QImage>
#include <QString>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

int Fail(const char* Why) {
  std::fprintf(stderr, "xscreen: %s\n", Why);
  return 2;
}

int Shift(unsigned long Mask) {
  int s = 0;
  while (Mask && !(Mask & 1)) {
    Mask >>= 1;
    ++s;
  }
  return s;
}

// The screen region as an RGB32 image; null when it cannot be read.
QImage Grab(Display* X, int Left, int Top, int W, int H) {
  const Window root = DefaultRootWindow(X);
  XImage* raw = XGetImage(X, root, Left, Top, W, H, AllPlanes, ZPixmap);
  if (!raw) return {};
  QImage out(W, H, QImage::Format_RGB32);
  const int rs = Shift(raw->red_mask), gs = Shift(raw->green_mask), bs = Shift(raw->blue_mask);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const unsigned long p = XGetPixel(raw, x, y);
      out.setPixel(x, y,
                   qRgb((p & raw->red_mask) >> rs, (p & raw->green_mask) >> gs,
                        (p & raw->blue_mask) >> bs));
    }
  XDestroyImage(raw);
  return out;
}

// 0 when Shown equals Expected, else 1 after saying where they differ.
int Compare(const QImage& Shown, const QImage& Expected) {
  long differing = 0;
  int fx = 0, fy = 0;
  for (int y = 0; y < Shown.height(); ++y)
    for (int x = 0; x < Shown.width(); ++x)
      if ((Shown.pixel(x, y) & 0xffffff) != (Expected.pixel(x, y) & 0xffffff) &&
          differing++ == 0) {
        fx = x;
        fy = y;
      }
  if (differing == 0) return 0;
  std::printf("%ld of %lld pixels differ; first at (%d, %d): screen #%06x, expected #%06x\n",
              differing, static_cast<long long>(Shown.width()) * Shown.height(), fx, fy,
              Shown.pixel(fx, fy) & 0xffffff, Expected.pixel(fx, fy) & 0xffffff);
  return 1;
}

// The next event of Type for Window, waiting at most Seconds.
bool WaitFor(Display* X, Window W, int Type, XEvent& Event, double Seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (XCheckTypedWindowEvent(X, W, Type, &Event)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The clipboard's content as Target, empty when its owner gives none. Large
// contents come in pieces (the INCR protocol).
std::string ClipboardAs(Display* X, const char* Target) {
  const Window me = XCreateSimpleWindow(X, DefaultRootWindow(X), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(X, me, PropertyChangeMask);
  const Atom property = XInternAtom(X, "XSCREEN_CLIPBOARD", False);
  const Atom incr = XInternAtom(X, "INCR", False);
  XConvertSelection(X, XInternAtom(X, "CLIPBOARD", False), XInternAtom(X, Target, False),
                    property, me, CurrentTime);
  std::string data;
  XEvent event;
  if (!WaitFor(X, me, SelectionNotify, event, 10) || event.xselection.property == 0) {
    XDestroyWindow(X, me);
    return data;
  }
  // Reads and deletes the property; the deletion asks for the next piece.
  auto take = [&](Atom& Type) {
    int format;
    unsigned long items, after;
    unsigned char* bytes = nullptr;
    XGetWindowProperty(X, me, property, 0, 1 << 24, True, AnyPropertyType, &Type, &format,
                       &items, &after, &bytes);
    const std::string piece(reinterpret_cast<char*>(bytes), bytes ? items * (format / 8) : 0);
    if (bytes) XFree(bytes);
    return piece;
  };
  Atom type;
  data = take(type);
  if (type == incr) {
    data.clear();
    for (bool more = true; more;) {
      do {
        more = WaitFor(X, me, PropertyNotify, event, 10);
      } while (more && event.xproperty.state != PropertyNewValue);
      const std::string piece = more ? take(type) : std::string();
      if (!more) data.clear();  // the owner stopped part way
      more = more && !piece.empty();
      data += piece;
    }
  }
  XDestroyWindow(X, me);
  return data;
}

bool ReadRegion(char** Args, int& X, int& Y, int& W, int& H) {
  X = std::atoi(Args[0]);
  Y = std::atoi(Args[1]);
  W = std::atoi(Args[2]);
  H = std::atoi(Args[3]);
  return W > 0 && H > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: compare | fill | save | close (see the source)");
  Display* X = XOpenDisplay(nullptr);
  if (!X) return Fail("cannot open the display");
  // Closed on every way out, so leak checking stays quiet.
  const std::unique_ptr<Display, int (*)(Display*)> closer(X, XCloseDisplay);
  const std::string command = argv[1];
  int x, y, w, h;

  if (command == "compare" && argc == 7 && ReadRegion(argv + 3, x, y, w, h)) {
    const QImage reference(QString::fromLocal8Bit(argv[2]));
    if (reference.width() < w || reference.height() < h) return Fail("reference too small");
    const QImage shown = Grab(X, x, y, w, h);
    if (shown.isNull()) return Fail("cannot read the screen");
    return Compare(shown, reference.copy(0, 0, w, h).convertToFormat(QImage::Format_RGB32));
  }
  if (command == "fill" && argc == 7 && ReadRegion(argv + 3, x, y, w, h)) {
    QImage expected(w, h, QImage::Format_RGB32);
    expected.fill(QColor(QStringLiteral("#") + QString::fromLatin1(argv[2])));
    const QImage shown = Grab(X, x, y, w, h);
    if (shown.isNull()) return Fail("cannot read the screen");
    return Compare(shown, expected);
  }
  if (command == "save" && argc == 3) {
    const Screen* screen = DefaultScreenOfDisplay(X);
    const QImage shown = Grab(X, 0, 0, WidthOfScreen(screen), HeightOfScreen(screen));
    return !shown.isNull() && shown.save(QString::fromLocal8Bit(argv[2])) ? 0
                                                                          : Fail("cannot save");
  }
  if (command == "close" && argc == 3) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(argv[2], nullptr, 0);
    event.xclient.message_type = XInternAtom(X, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(X, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(X, event.xclient.window, False, NoEventMask, &event);
    XSync(X, False);
    return 0;
  }
  if (command == "clipboard" && argc == 3) {
    const QImage reference(QString::fromLocal8Bit(argv[2]));
    if (reference.isNull()) return Fail("cannot read the reference");
    const std::string png = ClipboardAs(X, "image/png");
    if (png.empty()) {
      std::printf("no image/png on the clipboard\n");
      return 1;
    }
    const QImage copied = QImage::fromData(reinterpret_cast<const uchar*>(png.data()),
                                           static_cast<int>(png.size()), "PNG");
    if (copied.size() != reference.size()) {
      std::printf("clipboard image %d x %d, expected %d x %d\n", copied.width(), copied.height(),
                  reference.width(), reference.height());
      return 1;
    }
    return Compare(copied.convertToFormat(QImage::Format_RGB32),
                   reference.convertToFormat(QImage::Format_RGB32));
  }
  return Fail("bad arguments");
}
