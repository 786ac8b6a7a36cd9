#include "image.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bitmapchange.h"
#include "picturescale.h"
#include "pointmarks.h"

namespace {

// A pixel's B, G, R bytes as an opaque 32-bit pixel.
QRgb Opaque(const std::uint8_t* Bgr) {
  return 0xFF000000u | (QRgb{Bgr[2]} << 16) | (QRgb{Bgr[1]} << 8) | Bgr[0];
}

// Writes Count pixels of B, G, R bytes from Src as opaque 32-bit pixels,
// each Block times across. Block is a template argument for the usual
// zooms, so that the inner loop is a few plain stores.
template <int Block>
void WidenRow(const std::uint8_t* Src, int Count, QRgb* Dst) {
  for (int c = 0; c < Count; ++c, Src += 3, Dst += Block) {
    const QRgb pixel = Opaque(Src);
    for (int k = 0; k < Block; ++k) Dst[k] = pixel;
  }
}

void WidenRow(const std::uint8_t* Src, int Count, int Block, QRgb* Dst) {
  switch (Block) {
  case 1: return WidenRow<1>(Src, Count, Dst);
  case 2: return WidenRow<2>(Src, Count, Dst);
  case 3: return WidenRow<3>(Src, Count, Dst);
  case 4: return WidenRow<4>(Src, Count, Dst);
  default:
    for (int c = 0; c < Count; ++c, Src += 3, Dst += Block) std::fill_n(Dst, Block, Opaque(Src));
  }
}

// Writes the picture pixels that fall in Part of Target (device pixels,
// the picture's top left corner at Origin) as opaque 32-bit pixels, each
// picture pixel a Block x Block square. A device row is widened from its
// picture row once; the next device rows of the same picture row copy it.
void WriteBlocks(const TBitmap& From, int Block, QPoint Origin, const QRect& Part, QImage& Target) {
  const int left = Part.left() - Origin.x(), right = Part.right() + 1 - Origin.x();
  const std::size_t spanBytes = std::size_t{4} * static_cast<std::size_t>(Part.width());
  const QRgb* widened = nullptr;
  for (int y = Part.top(); y <= Part.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(Target.scanLine(y)) + Part.left();
    if (widened && (y - Origin.y()) % Block != 0) {
      std::memcpy(row, widened, spanBytes);
      continue;
    }
    const std::uint8_t* src = From.ScanLine((y - Origin.y()) / Block);
    QRgb* dst = row;
    int c = left / Block;
    // A first picture column cut by the part's left edge, the columns
    // wholly inside, and a last one cut by its right edge.
    if (left % Block != 0) {
      const int to = std::min(right, (c + 1) * Block);
      dst = std::fill_n(dst, to - left, Opaque(src + std::ptrdiff_t{3} * c));
      ++c;
    }
    const int whole = (right - c * Block) / Block;
    if (whole > 0) {
      WidenRow(src + std::ptrdiff_t{3} * c, whole, Block, dst);
      dst += std::ptrdiff_t{whole} * Block;
      c += whole;
    }
    if (c * Block < right) std::fill_n(dst, right - c * Block, Opaque(src + std::ptrdiff_t{3} * c));
    widened = row;
  }
}

// The 32-bit pixels Painter paints on, when its picture blocks fall on
// whole device pixels: its device is an image of opaque-capable 32-bit
// pixels and the widget's pixels map to it by a whole translation and a
// whole device pixel ratio. Null otherwise.
QImage* PixelsInPlace(QPainter& Painter, int& Ratio, QPoint& Offset) {
  QPaintDevice* device = Painter.paintEngine() ? Painter.paintEngine()->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  switch (image->format()) {
  case QImage::Format_RGB32:
  case QImage::Format_ARGB32:
  case QImage::Format_ARGB32_Premultiplied: break;
  default: return nullptr;
  }
  const QTransform t = Painter.deviceTransform();
  const bool whole = t.type() <= QTransform::TxScale && t.m11() == t.m22() && t.m11() >= 1 &&
                     t.m11() == std::floor(t.m11()) && t.dx() == std::floor(t.dx()) &&
                     t.dy() == std::floor(t.dy());
  if (!whole) return nullptr;
  Ratio = static_cast<int>(t.m11());
  Offset = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  return image;
}

// Where the marks lie on the widget, their outline's pens included.
QRegion MarksRegion(const std::vector<TPointMark>& Marks, double Side, double Ratio) {
  QRegion region;
  for (const TPointMark& mark : Marks) region += MarkBounds(mark, Side, Ratio);
  return region;
}

}  // namespace

TImage::TImage(QWidget* Parent) : QWidget(Parent) {
  // The picture covers the widget and the paint fills the rest, so nothing
  // behind it is painted first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

double TImage::PixelSide() const {
  return ScaleBlock(Scale, devicePixelRatioF()) / devicePixelRatioF();
}

QRect TImage::PictureRect() const {
  if (!Picture) return {};
  // Whole widget pixels that the picture's device pixels cover.
  const double side = PixelSide();
  return {0, 0, static_cast<int>(Picture->Width() * side), static_cast<int>(Picture->Height() * side)};
}

QRegion TImage::Sync() {
  QRegion changed;
  if (Marks != ShownMarks) {
    changed += MarksRegion(ShownMarks, PixelSide(), devicePixelRatioF()) +
               MarksRegion(Marks, PixelSide(), devicePixelRatioF());
    ShownMarks = Marks;
  }
  if (!Picture) return changed;
  const TPixelRect part = ChangedRect(Shown, *Picture);
  if (part.Empty()) return changed;
  Shown = *Picture;
  // The changed part in the widget's coordinates, rounded outwards.
  const double side = PixelSide();
  const int left = static_cast<int>(std::floor(part.Left * side));
  const int top = static_cast<int>(std::floor(part.Top * side));
  const int right = static_cast<int>(std::ceil(part.Right * side));
  const int bottom = static_cast<int>(std::ceil(part.Bottom * side));
  return changed + QRect(left, top, right - left, bottom - top);
}

void TImage::Refresh() {
  const QRegion changed = Sync();
  if (!changed.isEmpty()) repaint(changed);
}

void TImage::paintEvent(QPaintEvent* Event) {
  // What changed outside this paint's region shows at the next one.
  const QRegion missed = Sync() - Event->region();
  if (!missed.isEmpty()) update(missed);
  QPainter painter(this);
  const QRect covered = PictureRect();
  for (const QRect& rect : Event->region() - covered) painter.fillRect(rect, palette().window());
  if (covered.isEmpty()) return;
  const int block = ScaleBlock(Scale, devicePixelRatioF());
  int ratio = 1;
  QPoint offset;
  if (QImage* pixels = PixelsInPlace(painter, ratio, offset)) {
    // Written straight into the pixels painted on, only where this paint
    // reaches: no enlarged copy to make and copy again.
    const QRect bounds = pixels->rect() & QRect(offset, QSize(Picture->Width() * block, Picture->Height() * block));
    for (const QRect& rect : Event->region() & covered) {
      const QRect part(offset + rect.topLeft() * ratio, rect.size() * ratio);
      if (!(part & bounds).isEmpty()) WriteBlocks(*Picture, block, offset, part & bounds, *pixels);
    }
  } else {
    // Elsewhere (a ratio of device pixels that is not whole, another
    // pixel format) an enlarged copy, marked with the screen's ratio, lands
    // on device pixels one to one.
    const QSize size(Picture->Width() * block, Picture->Height() * block);
    if (Screen.size() != size || Screen.format() != QImage::Format_RGB32)
      Screen = QImage(size, QImage::Format_RGB32);
    WriteBlocks(*Picture, block, QPoint(0, 0), Screen.rect(), Screen);
    Screen.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPointF(0, 0), Screen);
  }
  PaintMarks(painter, Marks, PixelSide(), devicePixelRatioF());
}
