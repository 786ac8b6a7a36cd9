// The raster surface and the world-to-pixel mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "fpfault.h"
#include "reference_wide.h"
#include "view3d.h"
#include "view_fixture.h"

namespace {

TEST(Surface, SetImageSizeGivesRowsOfThreeBytesPerPixel) {
  TView3D View;
  for (auto [w, h] : {std::pair{500, 505}, std::pair{7, 3}, std::pair{1, 1}, std::pair{3, 9}}) {
    View.SetImageSize(w, h);
    ASSERT_EQ(View.ImageWidth(), w);
    ASSERT_EQ(View.ImageHeight(), h);
    EXPECT_GE(View.Bitmap.Stride(), 3 * w);
    EXPECT_EQ(View.Bitmap.Stride() % 4, 0);
    for (int r = 0; r < h; ++r)
      EXPECT_EQ(View.Bitmap.ScanLine(r) - View.Bitmap.ScanLine(0),
                static_cast<std::ptrdiff_t>(r) * View.Bitmap.Stride());
  }
}

TEST(Surface, FillImageWritesBlueGreenRedIntoEveryPixel) {
  TView3D View;
  for (auto [w, h] : {std::pair{500, 505}, std::pair{7, 5}}) {
    View.SetImageSize(w, h);
    View.FillImage({1, 2, 3});
    int wrong = 0;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const std::uint8_t* p = View.Bitmap.ScanLine(r) + 3 * c;
        wrong += !(p[0] == 3 && p[1] == 2 && p[2] == 1);
      }
    EXPECT_EQ(wrong, 0) << w << "x" << h;

    View.FillImage({255, 255, 255});
    for (int r = 0; r < h; ++r)
      for (int b = 0; b < 3 * w; ++b) wrong += View.Bitmap.ScanLine(r)[b] != 255;
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

TEST(Surface, FreshViewIsAWhitePictureWithATwoPixelPen) {
  TView3D View;
  PrepareFreshView(View);
  EXPECT_EQ(View.ImageWidth(), 500);
  EXPECT_EQ(View.ImageHeight(), 505);
  EXPECT_EQ(View.Canvas.Pen.Width, 2);
  EXPECT_TRUE(InkedPixels(View.Bitmap).empty());
}

TEST(Mapping, DefaultWindowWorkedExample) {
  TView3D View;
  PrepareFreshView(View);
  View.SetWindow(-300, 300, -300, 306);
  EXPECT_EQ(View.KX, 0.8333333333333334);
  EXPECT_EQ(View.KY, 0.8333333333333334);
  EXPECT_EQ(View.QX, 250.0);
  EXPECT_EQ(View.QY, 255.0);

  EXPECT_EQ(View.ScreenX(0), 250);
  EXPECT_EQ(View.ScreenX(300), 500);
  EXPECT_EQ(View.ScreenX(-300), 0);
  EXPECT_EQ(View.ScreenY(0), 255);
  EXPECT_EQ(View.ScreenY(-300), 505);
  EXPECT_EQ(View.ScreenY(306), 0);
}

TEST(Mapping, HalfwayValuesGoToTheEvenPixel) {
  TView3D View;
  PrepareFreshView(View);
  View.SetWindow(0, 500, 0, 505);  // one pixel per unit, QX = 0, QY = 505
  EXPECT_EQ(View.ScreenX(250.5), 250);
  EXPECT_EQ(View.ScreenX(251.5), 252);
  EXPECT_EQ(View.ScreenX(-0.5), 0);
  EXPECT_EQ(View.ScreenX(-1.5), -2);
  EXPECT_EQ(View.ScreenY(0.5), 504);  // 504.5
  EXPECT_EQ(View.ScreenY(1.5), 504);  // 503.5
  EXPECT_EQ(View.ScreenY(600), -95);  // outside the surface is no error
}

TEST(Mapping, ReversedBoundsMirrorThePicture) {
  TView3D View;
  PrepareFreshView(View);
  View.SetWindow(300, -300, -300, 306);
  EXPECT_LT(View.KX, 0);
  EXPECT_EQ(View.ScreenX(300), 0);
  EXPECT_EQ(View.ScreenX(-300), 500);
  EXPECT_EQ(View.ScreenX(120), 150);
  EXPECT_EQ(View.ScreenY(306), 0);

  View.SetWindow(-300, 300, 306, -300);
  EXPECT_LT(View.KY, 0);
  EXPECT_EQ(View.ScreenX(300), 500);
  EXPECT_EQ(View.ScreenY(-300), 0);
  EXPECT_EQ(View.ScreenY(306), 505);
  EXPECT_EQ(View.ScreenY(0), 250);
}

TEST(Mapping, BeforeAnyWindowEveryPointMapsToTheCorner) {
  TView3D View;
  PrepareFreshView(View);
  EXPECT_EQ(View.ScreenX(123.4), 0);
  EXPECT_EQ(View.ScreenY(-99), 0);
}

// What a faulting SetWindow leaves stored: each value is checked before it
// is stored, so the values before the fault are new and the rest are old.
struct WindowFault {
  const char* name;
  double x1, x2, y1, y2;
  const char* message;
  bool newKX;
};

TEST(Mapping, AFaultingWindowKeepsWhatWasNotYetStored) {
  const WindowFault cases[] = {
      {"X2 = X1", 5, 5, 0, 10, "Floating point division by zero", false},
      {"all zero", 0, 0, 0, 0, "Floating point division by zero", false},
      {"Y2 = Y1", 0, 1, 2, 2, "Floating point division by zero", true},
      {"x scale beyond a double", 0, 1e-320, 0, 1, "Floating point overflow", false},
      {"y scale beyond a double", -300, 300, 0, 1e-320, "Floating point overflow", true},
  };
  for (const WindowFault& c : cases) {
    TView3D View;
    PrepareFreshView(View);
    View.SetWindow(-300, 300, -300, 306);
    EXPECT_EQ(FaultOf([&] { View.SetWindow(c.x1, c.x2, c.y1, c.y2); }), c.message) << c.name;
    EXPECT_EQ(View.KX, c.newKX ? 500.0 / (c.x2 - c.x1) : 0.8333333333333334) << c.name;
    EXPECT_EQ(View.KY, 0.8333333333333334) << c.name;
    EXPECT_EQ(View.QX, 250.0) << c.name;
    EXPECT_EQ(View.QY, 255.0) << c.name;
  }
}

// Each scale is stored before the offsets use it: -X1 * KX with KX already
// a double, not the exact quotient. Held bit for bit on windows whose
// scales are not exact.
TEST(Mapping, OffsetsUseTheStoredScales) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> bound(-1000, 1000);
  // One view for all windows: SetWindow reads only the picture's size, and
  // a fresh 500 x 505 picture for each window made this test the slowest
  // under the sanitizers.
  TView3D View;
  PrepareFreshView(View);
  for (int n = 0; n < 20000; ++n) {
    const double x1 = bound(rng), x2 = bound(rng), y1 = bound(rng), y2 = bound(rng);
    if (x1 == x2 || y1 == y2) continue;
    View.SetWindow(x1, x2, y1, y2);
    // The differences may be carried wider inside the quotients.
    const double kx = static_cast<double>(Wide(500) / (Wide(x2) - x1));
    const double ky = static_cast<double>(Wide(505) / (Wide(y2) - y1));
    const double qx = -x1 * kx;
    const double qy = y2 * ky;
    ASSERT_EQ(std::memcmp(&View.KX, &kx, sizeof kx), 0) << x1 << " " << x2;
    ASSERT_EQ(std::memcmp(&View.KY, &ky, sizeof ky), 0) << y1 << " " << y2;
    ASSERT_EQ(std::memcmp(&View.QX, &qx, sizeof qx), 0) << x1 << " " << x2;
    ASSERT_EQ(std::memcmp(&View.QY, &qy, sizeof qy), 0) << y1 << " " << y2;
  }
}

TEST(Mapping, BoundsNearTheEndsOfTheRangeStillMapWhenTheScaleFits) {
  TView3D View;
  PrepareFreshView(View);
  View.SetWindow(-1e308, 1e308, -1e308, 1e308);  // X2 - X1 exceeds a double
  EXPECT_EQ(View.ScreenX(0), 250);
  EXPECT_EQ(View.ScreenX(1e308), 500);
  EXPECT_EQ(View.ScreenX(-1e308), 0);
}

TEST(Mapping, APixelBeyond32BitsIsAnInvalidOperation) {
  TView3D View;
  PrepareFreshView(View);
  View.SetWindow(-1e-9, 1e-9, -1e-9, 1.02e-9);
  EXPECT_EQ(View.ScreenX(0), 250);
  EXPECT_EQ(FaultOf([&] { View.ScreenX(100); }), "Invalid floating point operation");
  EXPECT_EQ(FaultOf([&] { View.ScreenY(-100); }), "Invalid floating point operation");
  EXPECT_EQ(FaultOf([&] { View.ScreenX(1e300); }), "Invalid floating point operation");
}

}  // namespace
