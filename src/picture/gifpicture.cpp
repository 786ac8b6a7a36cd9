#include "gifpicture.h"

#include <gif_lib.h>

#include <QIODevice>
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "bitmapchange.h"
#include "fullwrite.h"

namespace {

// A colour table of Size entries: the palette's first colours, padded with
// black to that size.
ColorMapObject* ColourMap(const TPalette& Palette, int Size) {
  std::vector<GifColorType> colours(static_cast<std::size_t>(Size), GifColorType{0, 0, 0});
  for (int k = 0; k < std::min<int>(Size, static_cast<int>(Palette.Colours.size())); ++k) {
    const QRgb c = Palette.Colours[k];
    colours[static_cast<std::size_t>(k)] = {static_cast<GifByteType>(qRed(c)),
                                            static_cast<GifByteType>(qGreen(c)),
                                            static_cast<GifByteType>(qBlue(c))};
  }
  return GifMakeMapObject(Size, colours.data());
}

// The size of a colour table for colours 0 to Colours - 1: the power of
// two GIF needs, at least 2.
int TableSize(int Colours) {
  int size = 2;
  while (size < Colours) size *= 2;
  return size;
}

}  // namespace

int TGifAnimation::WriteToDevice(GifFileType* Gif, const GifByteType* Data, int Size) {
  auto* self = static_cast<TGifAnimation*>(Gif->UserData);
  if (!self->Why.isEmpty()) return 0;
  if (WriteFully(self->Device, reinterpret_cast<const char*>(Data), Size)) return Size;
  self->Fail(self->Device.errorString());
  return 0;
}

TGifAnimation::TGifAnimation(QIODevice& Device, int Scale, int Delay)
    : Device(Device), Scale(Scale), Delay(Delay) {}

TGifAnimation::~TGifAnimation() {
  if (Gif) EGifCloseFile(Gif, nullptr);
}

bool TGifAnimation::Fail(const QString& Reason) {
  if (Why.isEmpty()) Why = Reason;
  return false;
}

bool TGifAnimation::Add(const TBitmap& Bitmap) {
  if (!Why.isEmpty()) return false;
  const int W = Bitmap.Width(), H = Bitmap.Height();
  if (W == 0 || H == 0) return Fail(QStringLiteral("the picture is empty"));
  if (Count > 0 && (W != Width || H != Height))
    return Fail(QStringLiteral("a frame differs in size from the first"));

  // The rectangle that changed: all of the first frame; when nothing
  // changed, the shortest frame GIF has, one pixel as it was.
  TPixelRect changed = Count > 0 ? ChangedRect(Previous, Bitmap) : TPixelRect{0, 0, W, H};
  if (changed.Empty()) changed = {0, 0, 1, 1};
  const int top = changed.Top, bottom = changed.Bottom - 1, left = changed.Left;

  // Its pixels as colour numbers, all of them: a line drawing that moves
  // leaves few pixels as they were, and marking those transparent would
  // break the runs of background and make the frame larger.
  const int w = changed.Right - left, h = changed.Bottom - top;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
  std::uint8_t* to = indices.data();
  int highest = 0;  // the highest colour number the frame uses
  for (int r = top; r <= bottom; ++r) {
    const std::uint8_t* now = Bitmap.ScanLine(r) + 3 * static_cast<std::ptrdiff_t>(left);
    const std::uint8_t* last = nullptr;
    int index = 0;
    for (int c = 0; c < w; ++c, now += 3, ++to) {
      if (!last || std::memcmp(now, last, 3) != 0) {
        index = Palette.IndexOf(now);
        if (index < 0)
          return Fail(QStringLiteral("the picture has more than 256 colours, more than a GIF "
                                     "holds exactly"));
        last = now;
        highest = std::max(highest, index);
      }
      *to = static_cast<std::uint8_t>(index);
    }
  }

  if (Count == 0 && !Start(W, H)) return false;
  if (!PutFrame(left, top, w, h, highest, indices)) return false;
  Previous = Bitmap;
  ++Count;
  return true;
}

bool TGifAnimation::Start(int W, int H) {
  Width = W;
  Height = H;
  int error = 0;
  Gif = EGifOpen(this, WriteToDevice, &error);
  if (!Gif) return Fail(QString::fromUtf8(GifErrorString(error)));
  EGifSetGifVersion(Gif, true);
  GlobalColours = TableSize(static_cast<int>(Palette.Colours.size()));
  ColorMapObject* map = ColourMap(Palette, GlobalColours);
  const bool ok = map && EGifPutScreenDesc(Gif, W * Scale, H * Scale, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  // Loop forever: the application extension every viewer knows.
  static const GifByteType loop[3] = {1, 0, 0};
  if (!ok || EGifPutExtensionLeader(Gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(Gif, 11, "NETSCAPE2.0") != GIF_OK ||
      EGifPutExtensionBlock(Gif, 3, loop) != GIF_OK || EGifPutExtensionTrailer(Gif) != GIF_OK)
    return Fail(Device.errorString());
  return true;
}

bool TGifAnimation::PutFrame(int Left, int Top, int W, int H, int Highest,
                             const std::vector<std::uint8_t>& Indices) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = Delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK)
    return Fail(Device.errorString());

  // A frame that uses a colour met after the file's table was written
  // brings a table of its own, as large as its colour numbers need; the
  // others use the file's.
  ColorMapObject* local = nullptr;
  if (Highest >= GlobalColours && !(local = ColourMap(Palette, TableSize(Highest + 1))))
    return Fail(QStringLiteral("no memory for the colour table"));
  // The encoder keeps its own copy of a frame's table and, given none for
  // the next frame, drops that copy without freeing it: free it here.
  if (!local && Gif->Image.ColorMap) {
    GifFreeMapObject(Gif->Image.ColorMap);
    Gif->Image.ColorMap = nullptr;
  }
  const bool described = EGifPutImageDesc(Gif, Left * Scale, Top * Scale, W * Scale, H * Scale,
                                          false, local) == GIF_OK;
  GifFreeMapObject(local);
  if (!described) return Fail(Device.errorString());

  std::vector<GifPixelType> line(static_cast<std::size_t>(W) * Scale);
  // The encoder masks the line to the table's size in place, which the
  // numbers already fit, so a row enlarged once serves all its copies.
  for (int r = 0; r < H; ++r) {
    const std::uint8_t* from = &Indices[static_cast<std::size_t>(r) * W];
    if (Scale == 1)
      std::memcpy(line.data(), from, line.size());
    else
      for (int c = 0; c < W; ++c)
        std::memset(&line[static_cast<std::size_t>(c) * Scale], from[c], Scale);
    for (int k = 0; k < Scale; ++k)
      if (EGifPutLine(Gif, line.data(), static_cast<int>(line.size())) != GIF_OK)
        return Fail(Device.errorString());
  }
  return true;
}

bool TGifAnimation::Finish() {
  if (!Why.isEmpty()) return false;
  if (Count == 0) return Fail(QStringLiteral("no frame to write"));
  int error = 0;
  const int closed = EGifCloseFile(Gif, &error);
  Gif = nullptr;
  // The closing byte's write is not checked by the encoder; ours is.
  if (closed != GIF_OK) return Fail(Device.errorString());
  return Why.isEmpty();
}

bool WriteGif(const TBitmap& Bitmap, int Scale, QIODevice& Device) {
  TGifAnimation gif(Device, Scale, 0);
  return gif.Add(Bitmap) && gif.Finish();
}
