// A 24-bit raster surface: each row holds three bytes B, G, R per pixel.
#pragma once

#include <cstdint>
#include <vector>

class TBitmap {
public:
  // Re-initialises the bitmap at W x H pixels; negative sizes count as 0.
  // The new pixels are black.
  void SetSize(int W, int H);

  int Width() const { return W; }
  int Height() const { return H; }
  // Bytes from the start of one row to the next (a multiple of 4).
  int Stride() const { return RowBytes; }

  // Address of the first byte of row r (0 is the top row).
  std::uint8_t* ScanLine(int r) { return Pixels.data() + static_cast<std::size_t>(r) * RowBytes; }
  const std::uint8_t* ScanLine(int r) const {
    return Pixels.data() + static_cast<std::size_t>(r) * RowBytes;
  }

private:
  int W = 0;
  int H = 0;
  int RowBytes = 0;
  std::vector<std::uint8_t> Pixels;
};
