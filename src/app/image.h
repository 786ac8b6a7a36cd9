// The widget that shows a picture of the view window.
#pragma once

#include <QImage>
#include <QWidget>

#include "bitmap.h"

class TImage : public QWidget {
  Q_OBJECT
public:
  explicit TImage(QWidget* Parent);

  // Painted at the top left, pixel for pixel; nothing when null.
  const TBitmap* Picture = nullptr;

  // How many screen pixels across one picture pixel takes: the device pixel
  // ratio rounded down to a whole step, so the picture never blurs.
  static int PixelStep(qreal DevicePixelRatio);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  // The picture as 32-bit pixels, which the screen takes without a
  // conversion of its own; kept between paints to spare the allocation.
  QImage Screen;
};
