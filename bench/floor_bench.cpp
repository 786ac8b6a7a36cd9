// What any redraw must at least do, as yardsticks for Redraw.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "scene.h"

namespace {

// The bitmap's size in bytes: 505 rows of 1,500 bytes.
constexpr std::size_t PictureBytes = 757500;

// Clearing the picture with memset: the cheapest whole-picture write.
void Floor(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(PictureBytes);
  int value = 0;
  for (auto _ : state) {
    std::memset(buffer.data(), value, buffer.size());
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
    value ^= 0xFF;
  }
}
BENCHMARK(Floor);

// Byte offsets of the pixels of a one-pixel line from a to b, walked from
// the left end with the minor step taken when the decision value is
// positive; both ends included.
void AddLinePixels(TPixelPoint a, TPixelPoint b, int stride, std::vector<std::size_t>& out) {
  if (b.x < a.x) std::swap(a, b);
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int ady = dy < 0 ? -dy : dy, s = dy < 0 ? -1 : 1;
  auto add = [&](int x, int y) { out.push_back(static_cast<std::size_t>(y) * stride + 3 * x); };
  int x = a.x, y = a.y;
  add(x, y);
  if (ady > dx) {
    int d = 2 * dx - ady;
    while (y != b.y) {
      y += s;
      if (d > 0) {
        ++x;
        d += 2 * (dx - ady);
      } else {
        d += 2 * dx;
      }
      add(x, y);
    }
  } else {
    int d = 2 * ady - dx;
    while (x < b.x) {
      ++x;
      if (d > 0) {
        y += s;
        d += 2 * (ady - dx);
      } else {
        d += 2 * ady;
      }
      add(x, y);
    }
  }
}

bool Inside(TPixelPoint p) {
  return 0 <= p.x && p.x < PictureWidth && 0 <= p.y && p.y < PictureHeight;
}

// The floor of the whole redraw: the memset, the curve pixels of both
// patches as bare stores to precomputed addresses, and the 1,764 patch
// points (882 per patch) from cached Bernstein weights.
void FloorFull(benchmark::State& state) {
  TScene scene;
  const TRecordedLines lines = RecordLines(scene);
  const int stride = scene.View.Bitmap.Stride();
  std::vector<std::size_t> pixels;
  for (const TSegment& s : lines.Curves)
    if (Inside(s.first) && Inside(s.second)) AddLinePixels(s.first, s.second, stride, pixels);

  // The walker must set the very pixels PutLine sets, or this is no floor.
  TView3D check;
  PrepareFreshView(check);
  for (const TSegment& s : lines.Curves) check.PutLine(s.first, s.second, Patch1CurveColour);
  std::vector<std::uint8_t> walked(PictureBytes, 255);
  for (std::size_t p : pixels) walked[p] = 0, walked[p + 1] = 200, walked[p + 2] = 0;
  if (std::memcmp(walked.data(), check.Bitmap.ScanLine(0), PictureBytes) != 0) {
    state.SkipWithError("the pixel walker does not match PutLine");
    return;
  }

  const std::vector<double> t = SampleValues();
  std::vector<std::array<double, 4>> w;
  for (double v : t) w.push_back({Bernstein(0, v), Bernstein(1, v), Bernstein(2, v), Bernstein(3, v)});
  const TControlGrid* grids[2] = {&scene.Model.Patch1, &scene.Model.Patch2};

  std::vector<std::uint8_t> buffer(PictureBytes);
  std::uint8_t* bits = buffer.data();
  for (auto _ : state) {
    std::memset(bits, 255, PictureBytes);
    for (std::size_t p : pixels) {
      bits[p] = 0;
      bits[p + 1] = 200;
      bits[p + 2] = 0;
    }
    for (const TControlGrid* g : grids) {
      for (int family = 0; family < 2; ++family) {
        for (std::size_t a = 0; a < t.size(); ++a) {
          for (std::size_t b = 0; b < t.size(); ++b) {
            const auto& bu = w[family == 0 ? a : b];
            const auto& bv = w[family == 0 ? b : a];
            double x = 0, y = 0, z = 0;
            for (int i = 0; i < 4; ++i)
              for (int j = 0; j < 4; ++j) x += (bu[i] * g->P[i][j].x) * bv[j];
            for (int i = 0; i < 4; ++i)
              for (int j = 0; j < 4; ++j) y += (bu[i] * g->P[i][j].y) * bv[j];
            for (int i = 0; i < 4; ++i)
              for (int j = 0; j < 4; ++j) z += (bu[i] * g->P[i][j].z) * bv[j];
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
            benchmark::DoNotOptimize(z);
          }
        }
      }
    }
    benchmark::DoNotOptimize(bits);
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = static_cast<double>(pixels.size());
}
BENCHMARK(FloorFull);

}  // namespace
