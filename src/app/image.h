// The widget that shows a picture of the view window.
#pragma once

#include <QImage>
#include <QRegion>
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

  // Device-independent pixels across one picture pixel as painted: the
  // zoom, unless a screen's ratio of device pixels that is not whole
  // rounds the picture's blocks down (ScaleBlock). Pointer positions and
  // marks go by it, so that they meet the picture where it is.
  double PixelSide() const;

  // Paints at once what changed since the last paint: the part of the
  // picture that differs and the marks that moved, came or went.
  void Refresh();

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  // Brings Shown up to date with Picture and returns where the screen is to
  // show something else now, in the widget's coordinates.
  QRegion Sync();
  // The widget pixels the picture covers wholly.
  QRect PictureRect() const;

  // The picture and the marks as last painted.
  TBitmap Shown;
  std::vector<TPointMark> ShownMarks;
  // The enlarged picture, where the pixels painted on cannot take it
  // directly (paintEvent); kept between paints to spare the allocation.
  QImage Screen;
};
