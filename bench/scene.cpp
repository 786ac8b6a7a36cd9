/*
 * Builds the drawn scene and turns its picture into pixel endpoints without drawing a line.
 * RecordLines sets the view's window and angles first, because PixelOf projects and maps with
 * whatever the view then holds. RecordPatch then appends each patch's segments, Patch1 before
 * Patch2.
 */
#include "scene.h"

#include <cstdio>
#include <cstdlib>

#include "start.h"

TScene::TScene(const TPanelTexts& Panel) {
  if (const auto fault = FreshStart(Panel, View, Model)) {
    std::fprintf(stderr, "the scene does not draw: %s\n", FloatFault(*fault).what());
    std::abort();
  }
}

std::vector<double> SampleValues() {
  // Rounding builds up in the repeated addition, so computing k * SampleStep instead could shift
  // the values or even change their count at the upper bound.
  std::vector<double> values;
  for (double t = 0; t <= 1 + SampleStep; t += SampleStep) values.push_back(t);
  return values;
}

namespace {

TPixelPoint PixelOf(const TView3D& View, const TPoint3D& P) {
  TPoint2D w;
  View.ProjectPoint(P, w);
  return {View.ScreenX(w.X), View.ScreenY(w.Y)};
}

void RecordPatch(const TView3D& View, const TControlGrid& Grid, TRecordedLines& Lines) {
  // Four rows of three segments, then four columns of three: 24 a patch.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j + 1 < 4; ++j)
      Lines.Net.push_back({PixelOf(View, Grid.P[i][j]), PixelOf(View, Grid.P[i][j + 1])});
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i + 1 < 4; ++i)
      Lines.Net.push_back({PixelOf(View, Grid.P[i][j]), PixelOf(View, Grid.P[i + 1][j])});

  const std::vector<double> t = SampleValues();
  const std::size_t n = t.size();
  // Both curve families share these points, so each is evaluated and projected once; n values give
  // 2 * n * (n - 1) segments, 840 for n = 21.
  std::vector<std::vector<TPixelPoint>> px(n, std::vector<TPixelPoint>(n));
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < n; ++b) px[a][b] = PixelOf(View, PatchPoint(Grid, t[a], t[b]));
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b + 1 < n; ++b) Lines.Curves.push_back({px[a][b], px[a][b + 1]});
  for (std::size_t b = 0; b < n; ++b)
    for (std::size_t a = 0; a + 1 < n; ++a) Lines.Curves.push_back({px[a][b], px[a + 1][b]});
}

}  // namespace

TRecordedLines RecordLines(TScene& Scene) {
  TView3D& View = Scene.View;
  View.Y2 = FitY2(View.X1, View.X2, View.Y1, View.ImageWidth(), View.ImageHeight());
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetView(Scene.Model.Alfa, Scene.Model.Beta);
  TRecordedLines Lines;
  RecordPatch(View, Scene.Model.Patch1, Lines);
  RecordPatch(View, Scene.Model.Patch2, Lines);
  return Lines;
}
