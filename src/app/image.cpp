#include "image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>


namespace {

// Copies B, G, R bytes into opaque 32-bit pixels.
void CopyToRgb32(const TBitmap& From, QImage& To) {
  if (To.size() != QSize(From.Width(), From.Height()) || To.format() != QImage::Format_RGB32)
    To = QImage(From.Width(), From.Height(), QImage::Format_RGB32);
  for (int r = 0; r < From.Height(); ++r) {
    const std::uint8_t* src = From.ScanLine(r);
    auto* dst = reinterpret_cast<QRgb*>(To.scanLine(r));
    for (int c = 0; c < From.Width(); ++c, src += 3)
      dst[c] = 0xFF000000u | (QRgb{src[2]} << 16) | (QRgb{src[1]} << 8) | src[0];
  }
}

}  // namespace

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

int TImage::PixelStep(qreal DevicePixelRatio) {
  return std::max(1, static_cast<int>(std::floor(DevicePixelRatio)));
}

void TImage::paintEvent(QPaintEvent*) {
  if (!Picture || Picture->Width() == 0 || Picture->Height() == 0) return;
  QPainter painter(this);
  CopyToRgb32(*Picture, Screen);
  const QImage& picture = Screen;
  const qreal ratio = devicePixelRatioF();
  if (ratio == 1) {
    painter.drawImage(0, 0, picture);
    return;
  }
  // Enlarged by whole pixels beforehand and marked with the screen's ratio,
  // the image lands on device pixels one to one.
  const int step = PixelStep(ratio);
  QImage shown = step == 1 ? picture.copy()
                           : picture.scaled(picture.size() * step, Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation);
  shown.setDevicePixelRatio(ratio);
  painter.drawImage(QPointF(0, 0), shown);
}
