// Pictures as one animated GIF, written frame by frame as they are drawn.
// Every frame decodes to the exact bitmap: the colours are the picture's
// own (at most 256), nothing dithered. Each frame after the first is
// stored as the rectangle that changed from the frame before, drawn over
// it, which keeps a turntable small.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "bitmap.h"
#include "palette.h"

class QIODevice;
struct GifFileType;
using GifByteType = unsigned char;

// GIF counts time in hundredths of a second.
constexpr int GifTimeUnitMs = 10;
constexpr int MaxGifDelay = 65535;  // in that unit

class TGifAnimation {
public:
  // Frames enlarged Scale times (1 to MaxPictureScale), each shown for
  // Delay hundredths of a second, looping forever. Nothing is written
  // before the first frame.
  TGifAnimation(QIODevice& Device, int Scale, int Delay);
  ~TGifAnimation();
  TGifAnimation(const TGifAnimation&) = delete;
  TGifAnimation& operator=(const TGifAnimation&) = delete;

  // Adds the next frame; every frame has the first one's size. False when
  // it could not be written: Error() says why.
  bool Add(const TBitmap& Bitmap);
  // Ends the file after the frames added. False, with Error(), when that
  // failed or when no frame was added.
  bool Finish();

  int Frames() const { return Count; }
  QString Error() const { return Why; }

private:
  bool Start(int W, int H);
  // Highest: the highest colour number in Indices.
  bool PutFrame(int Left, int Top, int W, int H, int Highest,
                const std::vector<std::uint8_t>& Indices);
  bool Fail(const QString& Reason);
  static int WriteToDevice(GifFileType* Gif, const GifByteType* Data, int Size);

  QIODevice& Device;
  const int Scale, Delay;
  GifFileType* Gif = nullptr;
  TPalette Palette;
  int GlobalColours = 0;  // the size of the file's colour table
  TBitmap Previous;  // the last frame
  int Width = 0, Height = 0, Count = 0;
  QString Why;
};

// The picture alone as a one-frame GIF (it does not move, so no delay).
bool WriteGif(const TBitmap& Bitmap, int Scale, QIODevice& Device);
