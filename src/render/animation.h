// A run of views as one animated GIF: the render tool's and the Python
// package's turntable.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "bitmap.h"
#include "fpfault.h"
#include "gifpicture.h"

class QIODevice;

class TViewAnimation {
public:
  // Open readies the device just before the first frame, so that nothing
  // is written when every view faults; false when it cannot, with the
  // device's errorString() saying why.
  TViewAnimation(QIODevice& Device, std::function<bool()> Open, int Scale, int Delay);

  enum class TTaken { Added, LeftOut, Failed };
  // Adds a view as the next frame. A view whose drawing faulted is left
  // out, so that the animation never flashes an unfinished picture.
  // Failed: the frame could not be written, Error() says why.
  TTaken Take(const TBitmap& Bitmap, const std::optional<FloatFaultKind>& Fault);
  // Whether any view was added.
  bool Begun() const { return Gif.has_value(); }
  // Ends the file after the frames added; false, with Error(), when that
  // failed or when no view was added.
  bool Finish();
  QString Error() const { return Why; }

private:
  QIODevice& Device;
  std::function<bool()> Open;
  const int Scale, Delay;
  std::optional<TGifAnimation> Gif;
  QString Why;
};
