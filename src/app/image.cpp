#include "image.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "picturescale.h"
#include "pointmarks.h"

namespace {

// Copies B, G, R bytes into opaque 32-bit pixels, each a Block x Block
// square: a row's pixels are repeated across, then the row is repeated
// down.
void CopyToRgb32(const TBitmap& From, int Block, QImage& To) {
  const QSize size(From.Width() * Block, From.Height() * Block);
  if (To.size() != size || To.format() != QImage::Format_RGB32)
    To = QImage(size, QImage::Format_RGB32);
  const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(size.width());
  for (int r = 0; r < From.Height(); ++r) {
    const std::uint8_t* src = From.ScanLine(r);
    auto* dst = reinterpret_cast<QRgb*>(To.scanLine(r * Block));
    for (int c = 0; c < From.Width(); ++c, src += 3) {
      const QRgb pixel = 0xFF000000u | (QRgb{src[2]} << 16) | (QRgb{src[1]} << 8) | src[0];
      std::fill_n(dst, Block, pixel);
      dst += Block;
    }
    for (int d = 1; d < Block; ++d)
      std::memcpy(To.scanLine(r * Block + d), To.scanLine(r * Block), rowBytes);
  }
}

}  // namespace

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

void TImage::paintEvent(QPaintEvent*) {
  if (!Picture || Picture->Width() == 0 || Picture->Height() == 0) return;
  QPainter painter(this);
  const qreal ratio = devicePixelRatioF();
  CopyToRgb32(*Picture, ScaleBlock(Scale, ratio), Screen);
  // Marked with the screen's ratio, the enlarged image lands on device
  // pixels one to one.
  Screen.setDevicePixelRatio(ratio);
  painter.drawImage(QPointF(0, 0), Screen);
  PaintMarks(painter, Marks, Scale);
}
