// The widget that shows a picture of the view window.
#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

#include "bitmap.h"
#include "pointedit.h"

class TImage : public QWidget {
  Q_OBJECT
public:
  explicit TImage(QWidget* Parent);

  // Painted at the top left, each picture pixel a square block of
  // ScaleBlock(Scale, the screen's device pixel ratio) device pixels, so the
  // picture never blurs; nothing when null.
  const TBitmap* Picture = nullptr;
  // Device-independent pixels across one picture pixel: the zoom.
  int Scale = 1;
  // The point marks painted over the picture (pointmarks.h), at the zoom.
  std::vector<TPointMark> Marks;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  // The picture as 32-bit pixels, already enlarged, which the screen takes
  // without a conversion of its own; kept between paints to spare the
  // allocation.
  QImage Screen;
};
