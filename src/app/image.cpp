#include "image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "picture.h"

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

int TImage::PixelStep(qreal DevicePixelRatio) {
  return std::max(1, static_cast<int>(std::floor(DevicePixelRatio)));
}

void TImage::paintEvent(QPaintEvent*) {
  if (!Picture || Picture->Width() == 0 || Picture->Height() == 0) return;
  QPainter painter(this);
  const QImage picture = PictureImage(*Picture);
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
