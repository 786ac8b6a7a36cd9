// The whole "Start" path of a freshly started program on arbitrary panel
// texts: LoadPatches, then the picture of both patches. The input holds the
// texts of EditX1, EditX2, EditY1, EditY2, SpinEditAlfa and SpinEditBeta in
// that order, separated by newlines; texts it does not reach keep their
// start-up values, and the last one takes the rest of the input.
//
// Every run is made twice: once through the engine (FreshStart), once through
// a plain drawing that follows the drawing rules step by step, one segment at a
// time, with nothing worked out ahead. Both must end the same way (complete,
// or with the same one of the three faults) with the same picture and the
// same stored window and mapping, so a fault keeps exactly the pixels drawn
// before it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <string_view>

#include "fpfault.h"
#include "patch.h"
#include "patchdata.h"
#include "start.h"
#include "view3d.h"

namespace {

TPanelTexts SplitTexts(std::string_view input) {
  TPanelTexts texts;
  std::string* fields[] = {&texts.X1, &texts.X2, &texts.Y1, &texts.Y2, &texts.Alfa, &texts.Beta};
  for (std::size_t f = 0; f < std::size(fields) && !input.empty(); ++f) {
    const std::size_t cut = f + 1 < std::size(fields) ? input.find('\n') : std::string_view::npos;
    *fields[f] = std::string(input.substr(0, cut));
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  }
  return texts;
}

// One patch, literally: every polyline segment projected, mapped and drawn
// on its own, and every sample point evaluated where it is used.
void PlainDrawPatch(TView3D& View, const TControlGrid& Grid, double Alfa, double Beta,
                    TColour Net, TColour Surface) {
  View.Y2 = FitY2(View.X1, View.X2, View.Y1, View.ImageWidth(), View.ImageHeight());
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetView(Alfa, Beta);

  std::array<TPoint3D, CurvePointCapacity> Points{};
  auto penLine = [&] {
    for (int k = 0; k + 1 < 4; ++k) View.DrawPenSegment(Points[k], Points[k + 1], Net);
  };
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) Points[j] = Grid.P[i][j];
    penLine();
  }
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) Points[i] = Grid.P[i][j];
    penLine();
  }

  const double Step = SampleStep;
  auto curve = [&](bool constantU, double fixed) {
    int k = 0;
    for (double t = 0; t <= 1 + Step; t += Step) {
      if (k == CurvePointCapacity) std::abort();
      Points[k++] = constantU ? PatchPoint(Grid, fixed, t) : PatchPoint(Grid, t, fixed);
    }
    for (int s = 0; s + 1 < k; ++s)
      View.DrawSegment(Points[s], Points[s + 1], Surface);
  };
  for (double U = 0; U <= 1 + Step; U += Step) curve(true, U);
  for (double V = 0; V <= 1 + Step; V += Step) curve(false, V);
}

void PlainDrawBothPatches(TView3D& View, const TPatchModel& Model) {
  View.FillImage({255, 255, 255});
  PlainDrawPatch(View, Model.Patch1, Model.Alfa, Model.Beta, Patch1NetColour, Patch1CurveColour);
  PlainDrawPatch(View, Model.Patch2, Model.Alfa, Model.Beta, Patch2NetColour, Patch2CurveColour);
}

// A view as a newly made program has it, before its picture is sized. The
// pixel memory is kept from run to run: mapping it afresh each time costs
// more than the drawing.
void Renew(TView3D& View) {
  TBitmap pixels = std::move(View.Bitmap);
  std::destroy_at(&View);
  std::construct_at(&View);
  View.Bitmap = std::move(pixels);
}

// FreshStart's steps with the plain drawing in place of the engine's.
std::optional<FloatFaultKind> PlainFreshStart(const TPanelTexts& Texts, TView3D& View) {
  PrepareFreshView(View);
  TPatchModel Model;
  try {
    LoadPatches(Texts, View, Model);
    PlainDrawBothPatches(View, Model);
  } catch (const FloatFault& fault) {
    return fault.Kind;
  }
  return std::nullopt;
}

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "engine and plain drawing differ: %s\n", what);
    std::abort();
  }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TPanelTexts texts = SplitTexts({reinterpret_cast<const char*>(data), size});
  static auto engine = std::make_unique<TView3D>();
  static auto plain = std::make_unique<TView3D>();

  Renew(*engine);
  TPatchModel model;
  const auto engineEnd = FreshStart(texts, *engine, model);
  Renew(*plain);
  const auto plainEnd = PlainFreshStart(texts, *plain);

  Require(engineEnd == plainEnd, "how the drawing ended");
  const TBitmap& a = engine->Bitmap;
  const TBitmap& b = plain->Bitmap;
  Require(a.Width() == PictureWidth && a.Height() == PictureHeight, "picture size");
  for (int r = 0; r < a.Height(); ++r)
    Require(std::memcmp(a.ScanLine(r), b.ScanLine(r), 3 * static_cast<std::size_t>(a.Width())) == 0,
            "pixels");
  const double stored[][2] = {{engine->X1, plain->X1}, {engine->X2, plain->X2},
                              {engine->Y1, plain->Y1}, {engine->Y2, plain->Y2},
                              {engine->KX, plain->KX}, {engine->KY, plain->KY},
                              {engine->QX, plain->QX}, {engine->QY, plain->QY}};
  for (const auto& pair : stored) Require(SameBits(pair[0], pair[1]), "stored window or mapping");
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c)
      Require(SameBits(engine->ProjMatrix[r][c], plain->ProjMatrix[r][c]), "projection");
  return 0;
}
