// The blocks of the GIFs written, read here byte by byte rather than
// decoded: one colour table for the file, a table of a frame's own only for
// a frame that uses colours the file's table lacks, each frame after the
// first only the rectangle that changed, the loop and the delays. Decoded
// pixels alone would not show a file growing with needless tables.
#include <gtest/gtest.h>

#include <QBuffer>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gifpicture.h"
#include "painted_bitmap.h"
#include "tool_run.h"

namespace {

struct TGifFrame {
  int Delay = -1;  // from the frame's graphic control block; -1 without one
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int LocalColours = 0;  // the size of the frame's own colour table; 0 for none
  int CodeSize = 0;      // of the frame's LZW data
};

struct TGifFile {
  int Width = 0, Height = 0;
  int GlobalColours = 0;
  std::optional<int> Loops;  // from the looping application block
  std::vector<TGifFrame> Frames;
};

// Reads the blocks of a GIF89a file; on anything out of place, says what
// and where in Why.
std::optional<TGifFile> ReadBlocks(const std::string& Bytes, std::string& Why) {
  std::size_t at = 0;
  bool short_ = false;
  auto byte = [&]() -> int {
    if (at >= Bytes.size()) {
      short_ = true;
      return 0;
    }
    return static_cast<unsigned char>(Bytes[at++]);
  };
  auto word = [&] { const int lo = byte(); return lo | byte() << 8; };
  auto fail = [&](const std::string& What) {
    Why = What + " at byte " + std::to_string(at);
    return std::nullopt;
  };
  // Sub-blocks up to the empty one; their bytes.
  auto subBlocks = [&] {
    std::string data;
    for (int n; (n = byte()) != 0 && !short_;)
      for (int k = 0; k < n; ++k) data += static_cast<char>(byte());
    return data;
  };

  if (Bytes.compare(0, 6, "GIF89a") != 0) return fail("no GIF89a header");
  at = 6;
  TGifFile gif;
  gif.Width = word();
  gif.Height = word();
  const int screen = byte();
  byte();  // background colour
  byte();  // aspect ratio
  if (screen & 0x80) gif.GlobalColours = 2 << (screen & 7);
  at += 3 * static_cast<std::size_t>(gif.GlobalColours);
  int pendingDelay = -1;
  for (;;) {
    const int introducer = byte();
    if (short_) return fail("the file ends before its trailer");
    if (introducer == 0x3B) break;
    if (introducer == 0x21) {
      const int label = byte();
      const std::string data = subBlocks();
      if (label == 0xF9) {
        if (data.size() != 4) return fail("a graphic control block of " + std::to_string(data.size()) + " bytes");
        pendingDelay = static_cast<unsigned char>(data[1]) | static_cast<unsigned char>(data[2]) << 8;
      } else if (label == 0xFF && data.starts_with("NETSCAPE2.0") && data.size() == 14) {
        gif.Loops = static_cast<unsigned char>(data[12]) | static_cast<unsigned char>(data[13]) << 8;
      }
      continue;
    }
    if (introducer != 0x2C) return fail("block 0x" + std::to_string(introducer));
    TGifFrame frame;
    frame.Delay = pendingDelay;
    pendingDelay = -1;
    frame.Left = word();
    frame.Top = word();
    frame.Width = word();
    frame.Height = word();
    const int packed = byte();
    if (packed & 0x40) return fail("an interlaced frame");
    if (packed & 0x80) frame.LocalColours = 2 << (packed & 7);
    at += 3 * static_cast<std::size_t>(frame.LocalColours);
    frame.CodeSize = byte();
    subBlocks();
    if (frame.Left + frame.Width > gif.Width || frame.Top + frame.Height > gif.Height)
      return fail("a frame beyond the screen");
    gif.Frames.push_back(frame);
  }
  if (at != Bytes.size()) return fail("bytes after the trailer");
  return gif;
}

TGifFile Blocks(const std::string& Bytes) {
  std::string why;
  const std::optional<TGifFile> gif = ReadBlocks(Bytes, why);
  EXPECT_TRUE(gif) << why;
  return gif.value_or(TGifFile{});
}

// The program's pictures: five colours, one table of eight for the whole
// file. A single view is one frame of the whole picture; a turntable is a
// frame for every view, each the rectangle that changed, none with a
// table of its own, each shown for the time asked, looping forever.
TEST(GifStructure, TheProgramsPicturesNeedOnlyTheFilesTable) {
  TScratchDir dir;
  ASSERT_EQ(dir.Run({"--alfa", "35", "--scale", "2", "--out", "one.gif"}).Status, 0);
  const TGifFile one = Blocks(ReadFile(dir.File("one.gif")));
  EXPECT_EQ(one.Width, 1000);
  EXPECT_EQ(one.Height, 1010);
  EXPECT_EQ(one.GlobalColours, 8);
  ASSERT_EQ(one.Frames.size(), 1u);
  EXPECT_EQ(one.Frames[0].LocalColours, 0);
  EXPECT_EQ(one.Frames[0].Left, 0);
  EXPECT_EQ(one.Frames[0].Top, 0);
  EXPECT_EQ(one.Frames[0].Width, 1000);
  EXPECT_EQ(one.Frames[0].Height, 1010);

  ASSERT_EQ(dir.Run({"--alfa", "1:360:5", "--beta", "25", "--frame-ms", "70", "--out", "t.gif"})
                .Status,
            0);
  const TGifFile turn = Blocks(ReadFile(dir.File("t.gif")));
  EXPECT_EQ(turn.GlobalColours, 8);
  EXPECT_EQ(turn.Loops, 0);
  ASSERT_EQ(turn.Frames.size(), 72u);
  long area = 0;
  for (std::size_t k = 0; k < turn.Frames.size(); ++k) {
    const TGifFrame& f = turn.Frames[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(f.LocalColours, 0);
    EXPECT_EQ(f.Delay, 7);
    EXPECT_EQ(f.CodeSize, 3);
    area += static_cast<long>(f.Width) * f.Height;
  }
  EXPECT_EQ(turn.Frames[0].Width * turn.Frames[0].Height, 500 * 505);
  // The views turn round a surface that leaves the picture's margins white.
  EXPECT_LT(area, 72L * 500 * 505 * 3 / 4);
}

struct TFrameCase {
  const char* Name;
  int Left, Top, Width, Height;
  int LocalColours;
};

// A frame like the one before is one pixel; a frame with colours the file's
// table lacks brings a table as large as its colour numbers need; a later
// frame of the file's colours alone brings none; at every scale.
TEST(GifStructure, AFrameBringsATableOnlyForColoursTheFilesTableLacks) {
  auto twoColours = [](int c, int r) -> std::uint32_t { return (c + r) % 3 ? 0xffffff : 0x0000c8; };
  // Colours 2 to Colours + 1 in a block from (5, 3) to (30, 20).
  auto block = [&](int Colours) {
    return PaintedBitmap(37, 29, [=](int c, int r) -> std::uint32_t {
      if (r < 3 || r > 20 || c < 5 || c > 30) return twoColours(c, r);
      return 0x010000u * ((r * 26 + c) % Colours) + 0x80;
    });
  };
  const TBitmap two = PaintedBitmap(37, 29, twoColours);
  const TBitmap frames[] = {two, two, block(1), block(3), block(100), two, block(3)};
  // In the order they come: the second is unchanged; the third adds one
  // colour, number 2, just past the file's table of 2 (a table of 4); the
  // fourth two more (five in all: 8); the fifth 97 more (to 128); the
  // sixth uses the first two only; the seventh colours 2 to 4 again.
  const TFrameCase want[] = {
      {"first", 0, 0, 37, 29, 0},       {"unchanged", 0, 0, 1, 1, 0},
      {"one more", 5, 3, 26, 18, 4},    {"two more", 5, 3, 26, 18, 8},
      {"97 more", 5, 3, 26, 18, 128},   {"back to two", 5, 3, 26, 18, 0},
      {"three again", 5, 3, 26, 18, 8},
  };
  for (int scale : {1, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TGifAnimation gif(buffer, scale, 9);
    for (const TBitmap& f : frames) ASSERT_TRUE(gif.Add(f)) << gif.Error().toStdString();
    ASSERT_TRUE(gif.Finish());
    const TGifFile file = Blocks(buffer.data().toStdString());
    EXPECT_EQ(file.GlobalColours, 2);
    ASSERT_EQ(file.Frames.size(), std::size(want));
    for (std::size_t k = 0; k < std::size(want); ++k) {
      const TFrameCase& w = want[k];
      const TGifFrame& f = file.Frames[k];
      SCOPED_TRACE(w.Name);
      EXPECT_EQ(f.Left, w.Left * scale);
      EXPECT_EQ(f.Top, w.Top * scale);
      EXPECT_EQ(f.Width, w.Width * scale);
      EXPECT_EQ(f.Height, w.Height * scale);
      EXPECT_EQ(f.LocalColours, w.LocalColours);
      EXPECT_EQ(f.Delay, 9);
    }
  }
}

}  // namespace
