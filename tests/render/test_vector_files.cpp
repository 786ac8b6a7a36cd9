// The SVG and PDF files of quiltmere-render as other programs see them:
// rendered to pixels by librsvg (rsvg-convert) and poppler (pdftoppm) and
// held against the engine's own drawing of the same view. Every inked pixel
// must lie under a line of its colour that the engine drew, every line
// drawn must show, a segment the rasterizer skipped must not, and every
// pixel of the bitmap must have its colour close by. The SVG text itself
// must hold the engine's lines, in order, with their colours and widths.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"

namespace {

// The files are written at scale 2 and rendered at their own size, so a
// picture pixel is 2 x 2 rendered pixels.
constexpr int Scale = 2;

struct TStroke {
  double Ax, Ay, Bx, By;  // in picture pixels, ends at pixel centres
  double Half;            // half the width
  QRgb Colour;
};

TStroke StrokeOf(const TLoggedLine& L) {
  return {L.P1.x + 0.5, L.P1.y + 0.5, L.P2.x + 0.5, L.P2.y + 0.5,
          L.Route == TLineRoute::Pen ? 1.0 : 0.5, qRgb(L.Colour.R, L.Colour.G, L.Colour.B)};
}

double Distance(double X, double Y, const TStroke& S) {
  const double dx = S.Bx - S.Ax, dy = S.By - S.Ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((X - S.Ax) * dx + (Y - S.Ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(X - (S.Ax + t * dx), Y - (S.Ay + t * dy));
}

// How far from a stroke's centre line its ink may reach: half its width,
// the square or round end beyond the end pixel's centre, and a rendered
// pixel of antialiasing.
double Reach(const TStroke& S) { return S.Half + 0.75 + 1.0 / Scale; }

// The drawn strokes, bucketed by the cells of an 8-pixel grid they can ink.
class TStrokeIndex {
public:
  TStrokeIndex(const TLineLog& Log, int W, int H) : Cols(W / Cell + 1), Rows(H / Cell + 1) {
    Cells.resize(static_cast<std::size_t>(Cols) * Rows);
    for (const TLoggedLine& l : Log.Lines) {
      if (!l.Drawn) continue;
      const TStroke s = StrokeOf(l);
      Strokes.push_back(s);
      const double r = Reach(s) + 2;
      const int c0 = CellOf(std::min(s.Ax, s.Bx) - r, Cols), c1 = CellOf(std::max(s.Ax, s.Bx) + r, Cols);
      const int r0 = CellOf(std::min(s.Ay, s.By) - r, Rows), r1 = CellOf(std::max(s.Ay, s.By) + r, Rows);
      for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) Cells[row * Cols + col].push_back(Strokes.size() - 1);
    }
  }

  std::vector<TStroke> Strokes;  // in drawing order

  // The strokes that come within Extra of their reach of (X, Y), in order.
  std::vector<std::size_t> Near(double X, double Y, double Extra = 0) const {
    std::vector<std::size_t> found;
    for (std::size_t k : Cells[CellOf(Y, Rows) * Cols + CellOf(X, Cols)])
      if (Distance(X, Y, Strokes[k]) <= Reach(Strokes[k]) + Extra) found.push_back(k);
    return found;
  }

private:
  static constexpr int Cell = 8;
  static int CellOf(double V, int Count) {
    return std::clamp(static_cast<int>(std::floor(V / Cell)), 0, Count - 1);
  }
  int Cols, Rows;
  std::vector<std::vector<std::size_t>> Cells;
};

bool White(QRgb P) { return qRed(P) >= 250 && qGreen(P) >= 250 && qBlue(P) >= 250; }

// How much of Colour over white the pixel shows (0..1), or -1 when it is no
// such mixture.
double Coverage(QRgb P, QRgb Colour) {
  const int c[3] = {qRed(Colour), qGreen(Colour), qBlue(Colour)};
  const int p[3] = {qRed(P), qGreen(P), qBlue(P)};
  int k = 0;  // the channel furthest from white says how much
  for (int i = 1; i < 3; ++i)
    if (255 - c[i] > 255 - c[k]) k = i;
  const double a = std::clamp((255.0 - p[k]) / (255.0 - c[k]), 0.0, 1.0);
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - (255 - a * (255 - c[i]))) > 24) return -1;
  return a;
}

// A pixel under strokes of several colours may be any mixture of them.
bool Mixture(QRgb P, const std::vector<QRgb>& Colours) {
  for (int shift : {16, 8, 0}) {
    int lo = 255, hi = 255;
    for (QRgb c : Colours) {
      lo = std::min(lo, static_cast<int>((c >> shift) & 0xff));
      hi = std::max(hi, static_cast<int>((c >> shift) & 0xff));
    }
    const int v = (P >> shift) & 0xff;
    if (v < lo - 24 || v > hi + 24) return false;
  }
  return true;
}

struct TView {
  const char* Name;
  TPanelTexts Texts;
};

std::vector<TView> Views() {
  return {
      {"default", TPanelTexts{}},
      {"partly outside", Window("-120", "120", "-120")},
      {"mirrored", Window("300", "-300", "300")},
      {"beyond the spin range", Window("-250", "250", "-250", "120", "60")},
      {"ended by a fault", ZoomedToFault()},
  };
}

class VectorFiles : public ::testing::TestWithParam<const char*> {
protected:
  // Writes the view with the tool and renders the file; null when the
  // renderer is not installed.
  QImage Rendered(const TScratchDir& Dir, const TPanelTexts& T, const std::string& Format) {
    const std::string file = "v." + Format;
    const TToolRun r = Dir.Run({"--alfa", T.Alfa, "--beta", T.Beta, "--x1", T.X1, "--x2", T.X2,
                                "--y1", T.Y1, "--scale", std::to_string(Scale), "--out", file});
    EXPECT_TRUE(r.Status == 0 || r.Status == 3) << r.Err;
    const std::string png = Dir.File("rendered.png");
    const std::string command =
        Format == "svg" ? "rsvg-convert -o '" + png + "' '" + Dir.File(file) + "'"
                        : "pdftoppm -r 72 -png -singlefile '" + Dir.File(file) + "' '" +
                              Dir.File("rendered") + "'";
    if (std::system((command + " 2>/dev/null").c_str()) != 0) return {};
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  }
};

// A view as the engine drew it, beside its vector file as another program
// rendered it, for the checks below. Each check is empty when it holds and
// otherwise says what it found.
struct TRenderedView {
  const TStartRun& Engine;
  const QImage& Raster;  // Scale x Scale pixels for each of the bitmap's
  const TStrokeIndex& Index;

  const TBitmap& Bitmap() const { return Engine.View->Bitmap; }
  QRgb At(int X, int Y) const { return Raster.pixel(X, Y); }
  // A drawing that no fault cut short, for the checks of how much it holds.
  bool Complete() const { return !Engine.Fault; }
};

std::string At(double X, double Y) {
  std::ostringstream s;
  s << "(" << X << ", " << Y << ")";
  return s.str();
}

// Every inked pixel lies under a drawn line of its colour, or under lines
// of several colours in a mixture of them.
std::string InkOffTheLines(const TRenderedView& V) {
  long inked = 0, unexplained = 0;
  std::string first;
  for (int y = 0; y < V.Raster.height(); ++y)
    for (int x = 0; x < V.Raster.width(); ++x) {
      const QRgb p = V.At(x, y);
      if (White(p)) continue;
      ++inked;
      const double px = (x + 0.5) / Scale, py = (y + 0.5) / Scale;
      std::vector<QRgb> colours;
      bool explained = false;
      for (std::size_t k : V.Index.Near(px, py)) {
        colours.push_back(V.Index.Strokes[k].Colour);
        explained = explained || Coverage(p, V.Index.Strokes[k].Colour) >= 0;
      }
      std::sort(colours.begin(), colours.end());
      colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
      if (!explained && !(colours.size() > 1 && Mixture(p, colours)) && unexplained++ == 0)
        first = At(x, y);
    }
  if (unexplained > 0)
    return std::to_string(unexplained) + " of " + std::to_string(inked) +
           " inked pixels lie under no line of their colour; the first at " + first;
  if (V.Complete() && inked <= 10000) return "only " + std::to_string(inked) + " inked pixels";
  return "";
}

// Every drawn line shows at its middle, unless a later line of another
// colour passes there.
std::string LinesNotShown(const TRenderedView& V) {
  const int W = V.Bitmap().Width(), H = V.Bitmap().Height();
  long shown = 0, missing = 0;
  std::string first;
  for (std::size_t k = 0; k < V.Index.Strokes.size(); ++k) {
    const TStroke& s = V.Index.Strokes[k];
    const double mx = (s.Ax + s.Bx) / 2, my = (s.Ay + s.By) / 2;
    if (mx < 1 || my < 1 || mx > W - 1 || my > H - 1) continue;
    bool covered = false;
    for (std::size_t j : V.Index.Near(mx, my, s.Half + 1))
      covered = covered || (j > k && V.Index.Strokes[j].Colour != s.Colour);
    if (covered) continue;
    double best = 0;
    for (int dy = -1; dy <= 0; ++dy)
      for (int dx = -1; dx <= 0; ++dx)
        best = std::max(best, Coverage(V.At(static_cast<int>(mx * Scale) + dx,
                                            static_cast<int>(my * Scale) + dy),
                                       s.Colour));
    ++shown;
    if (best < 0.5 && missing++ == 0)
      first = "line " + std::to_string(k) + " " + At(s.Ax, s.Ay) + "-" + At(s.Bx, s.By);
  }
  if (missing > 0)
    return std::to_string(missing) + " of " + std::to_string(shown) +
           " lines do not show; the first: " + first;
  if (V.Complete() && shown <= 500) return "only " + std::to_string(shown) + " lines to look at";
  return "";
}

// A segment the rasterizer skipped leaves the paper white, wherever no
// drawn line comes near; at least MinBlank points of them are looked at.
std::string SkippedSegmentsShown(const TRenderedView& V, long MinBlank) {
  const int W = V.Bitmap().Width(), H = V.Bitmap().Height();
  long blank = 0, showing = 0;
  std::string first;
  for (const TLoggedLine& l : V.Engine.Lines.Lines) {
    if (l.Drawn) continue;
    const TStroke s = StrokeOf(l);
    const double len = std::hypot(s.Bx - s.Ax, s.By - s.Ay);
    const int steps = static_cast<int>(std::min(len * 2, 4000.0));
    for (int i = 1; i < steps; ++i) {
      const double x = s.Ax + (s.Bx - s.Ax) * i / steps, y = s.Ay + (s.By - s.Ay) * i / steps;
      if (x < 0 || y < 0 || x >= W || y >= H || !V.Index.Near(x, y, 2).empty()) continue;
      ++blank;
      if (!White(V.At(static_cast<int>(x * Scale), static_cast<int>(y * Scale)))) {
        if (showing++ == 0) first = At(x, y);
        break;  // one point is enough for a segment
      }
    }
  }
  if (showing > 0)
    return std::to_string(showing) + " skipped segments show; the first at " + first;
  if (blank < MinBlank) return "only " + std::to_string(blank) + " points of skipped segments";
  return "";
}

// Every pixel of the bitmap has its colour close by, unless a later line of
// another colour passes over it: the 2-pixel pen of the bitmap leans half a
// pixel down and right of the stroke between pixel centres, so among dense
// curves one may show where the other is hidden. Not too many may be.
std::string BitmapColoursMissing(const TRenderedView& V) {
  const TBitmap& bitmap = V.Bitmap();
  long pixels = 0, far = 0, hidden = 0;
  std::string first;
  for (int r = 0; r < bitmap.Height(); ++r)
    for (int c = 0; c < bitmap.Width(); ++c) {
      const std::uint8_t* b = bitmap.ScanLine(r) + 3 * c;
      const QRgb colour = qRgb(b[2], b[1], b[0]);
      if (White(colour)) continue;
      const std::vector<std::size_t> near = V.Index.Near(c + 0.5, r + 0.5);
      std::size_t last = 0;
      for (std::size_t k : near)
        if (V.Index.Strokes[k].Colour == colour) last = k;
      bool over = false;
      for (std::size_t k : near) over = over || (k > last && V.Index.Strokes[k].Colour != colour);
      if (over) {
        ++hidden;
        continue;
      }
      ++pixels;
      double best = 0;
      for (int y = (r - 1) * Scale; y < (r + 2) * Scale; ++y)
        for (int x = (c - 1) * Scale; x < (c + 2) * Scale; ++x)
          if (x >= 0 && y >= 0 && x < V.Raster.width() && y < V.Raster.height())
            best = std::max(best, Coverage(V.At(x, y), colour));
      if (best < 0.5 && far++ == 0) first = At(c, r);
    }
  if (far > 0)
    return std::to_string(far) + " of " + std::to_string(pixels) +
           " bitmap pixels have no colour like theirs near; the first at " + first;
  if (hidden >= (pixels + hidden) / 5)
    return "too many bitmap pixels hidden: " + std::to_string(hidden) + " of " +
           std::to_string(pixels + hidden);
  return "";
}

TEST_P(VectorFiles, RenderedLikeTheBitmap) {
  const std::string format = GetParam();
  const char* renderer = format == "svg" ? "rsvg-convert" : "pdftoppm";
  if (std::system((std::string("command -v ") + renderer + " >/dev/null").c_str()) != 0)
    GTEST_SKIP() << renderer << " is not installed (librsvg2-bin, poppler-utils)";

  for (const TView& view : Views()) {
    SCOPED_TRACE(view.Name);
    const TStartRun engine = RunStart(view.Texts);
    const TBitmap& bitmap = engine.View->Bitmap;
    TScratchDir dir;
    const QImage raster = Rendered(dir, view.Texts, format);
    ASSERT_EQ(raster.size(), QSize(bitmap.Width() * Scale, bitmap.Height() * Scale));
    const TStrokeIndex index(engine.Lines, bitmap.Width(), bitmap.Height());
    const TRenderedView rendered{engine, raster, index};
    EXPECT_EQ(InkOffTheLines(rendered), "");
    EXPECT_EQ(LinesNotShown(rendered), "");
    EXPECT_EQ(SkippedSegmentsShown(rendered, std::string(view.Name) == "partly outside" ? 101 : 0),
              "");
    EXPECT_EQ(BitmapColoursMissing(rendered), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, VectorFiles, ::testing::Values("svg", "pdf"),
                         [](const auto& info) { return std::string(info.param); });

struct TSvgLine {
  QRgb Colour;
  double Width, Ax, Ay, Bx, By;
};

// The lines of a file the tool's SVG writer made, in order.
std::vector<TSvgLine> SvgLines(const std::string& Text) {
  static const QRegularExpression element(
      QStringLiteral("<g ([^>]*)>|<polyline [^>]*points=\"([-0-9.]+),([-0-9.]+) "
                     "([-0-9.]+),([-0-9.]+) \"|<(rect|circle|ellipse|path)"));
  static const QRegularExpression stroke(QStringLiteral("stroke=\"#([0-9a-f]{6})\""));
  static const QRegularExpression width(QStringLiteral("stroke-width=\"([0-9.]+)\""));
  std::vector<TSvgLine> lines;
  QRgb colour = 0;
  double w = 0;
  auto it = element.globalMatch(QString::fromStdString(Text));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      const QRegularExpressionMatch s = stroke.match(m.captured(1));
      colour = s.hasMatch() ? 0xff000000u | s.captured(1).toUInt(nullptr, 16) : 0;
      const QRegularExpressionMatch ww = width.match(m.captured(1));
      w = ww.hasMatch() ? ww.captured(1).toDouble() : 0;
    } else if (!m.captured(2).isEmpty()) {
      lines.push_back({colour, w, m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble(), m.captured(5).toDouble()});
    } else {
      lines.push_back({0, -1, 0, 0, 0, 0});  // a filled shape: the paper or a one-point line
    }
  }
  return lines;
}

// With every line inside the picture the SVG holds exactly the engine's
// drawn lines: the paper first, then each line between its pixel centres,
// in order, 2 wide for the pen and 1 for the pixel route, in its colour.
TEST(SvgText, HoldsTheEnginesLinesInOrder) {
  for (const TView& view : Views()) {
    if (std::string(view.Name) == "partly outside" || std::string(view.Name) == "ended by a fault")
      continue;
    SCOPED_TRACE(view.Name);
    const TStartRun engine = RunStart(view.Texts);
    TScratchDir dir;
    const TPanelTexts& t = view.Texts;
    ASSERT_EQ(dir.Run({"--alfa", t.Alfa, "--beta", t.Beta, "--x1", t.X1, "--x2", t.X2, "--y1",
                       t.Y1, "--out", "v.svg"})
                  .Status,
              0);
    const std::vector<TSvgLine> got = SvgLines(ReadFile(dir.File("v.svg")));
    std::vector<TSvgLine> want = {{0, -1, 0, 0, 0, 0}};
    long skipped = 0;
    for (const TLoggedLine& l : engine.Lines.Lines) {
      if (!l.Drawn) {
        ++skipped;
        continue;
      }
      const TStroke s = StrokeOf(l);
      if (s.Ax == s.Bx && s.Ay == s.By) {
        want.push_back({0, -1, 0, 0, 0, 0});
      } else {
        want.push_back({s.Colour, 2 * s.Half, s.Ax, s.Ay, s.Bx, s.By});
      }
    }
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      const TSvgLine& g = got[k];
      const TSvgLine& w = want[k];
      ASSERT_TRUE(g.Colour == w.Colour && g.Width == w.Width && g.Ax == w.Ax && g.Ay == w.Ay &&
                  g.Bx == w.Bx && g.By == w.By)
          << "element " << k << ": #" << std::hex << (g.Colour & 0xffffff) << " width " << g.Width
          << " (" << g.Ax << ", " << g.Ay << ")-(" << g.Bx << ", " << g.By << "), expected #"
          << (w.Colour & 0xffffff) << " width " << w.Width << " (" << w.Ax << ", " << w.Ay
          << ")-(" << w.Bx << ", " << w.By << ")";
    }
  }
}

}  // namespace
