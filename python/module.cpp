// The extension the quiltmere package wraps: the engine's "Start" on a
// freshly started program, the render tool's reading of its options and
// its picture writers, and patch files, for Python. It keeps no state of
// its own: every call draws into a view of its own, with the GIL released,
// so calls from several threads at once are safe.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "animation.h"
#include "faultmessage.h"
#include "options.h"
#include "paneldesign.h"
#include "patchdata.h"
#include "patchfile.h"
#include "picturefile.h"
#include "pngpicture.h"
#include "progress.h"
#include "start.h"
#include "views.h"

namespace py = pybind11;

namespace {

// The panel's six texts, in the order the package passes them.
using TTexts = std::tuple<std::string, std::string, std::string, std::string, std::string,
                          std::string>;

TPanelTexts PanelTexts(const TTexts& Texts) {
  TPanelTexts panel;
  std::tie(panel.Alfa, panel.Beta, panel.X1, panel.X2, panel.Y1, panel.Y2) = Texts;
  return panel;
}

// The render tool's options as its command line reads them: the same
// limits, warnings and messages. A usage error is a ValueError with the
// tool's message.
TRenderOptions ReadOptions(const std::vector<std::string>& Args) {
  std::string why;
  const std::optional<TRenderOptions> options = ParseCommandLine(Args, why);
  if (!options) throw py::value_error(why);
  return *options;
}

// What the package needs of the options: the angle texts to draw, whether
// either was a range, K when given, the scale, a GIF frame's time and the
// warnings.
py::dict Options(const std::vector<std::string>& Args) {
  const TRenderOptions o = ReadOptions(Args);
  py::dict d;
  d["alfas"] = o.Alfas;
  d["betas"] = o.Betas;
  d["ranges"] = o.Ranges;
  d["join"] = o.Join;
  d["scale"] = o.Scale;
  d["frame_delay"] = o.FrameDelay;
  d["warnings"] = o.Warnings;
  return d;
}

// A data set, as the package's Patches holds it.
struct TPatches {
  TPatchData Data = DescribedPatches;
};

// The data set with K from Join, when given.
TPatchData Joined(const TPatches& Patches, std::optional<double> Join) {
  TPatchData data = Patches.Data;
  if (Join) data.Join = *Join;
  return data;
}

// Why a patch file does not read: the reader's message ("NAME:LINE:COLUMN:
// what is wrong", or "cannot read 'NAME': reason") and, apart, its line and
// column (None for a file that could not be read at all).
using TPatchFault = std::tuple<std::string, std::optional<std::size_t>, std::optional<std::size_t>>;

TPatchFault Fault(const std::string& Why, const TPatchFaultPlace& At) {
  if (At.Line == 0) return {Why, std::nullopt, std::nullopt};
  return {Why, At.Line, At.Column};
}

// A patch file's bytes read strictly: the data set, or why not.
std::pair<std::optional<TPatches>, TPatchFault> ParsePatches(const py::bytes& Bytes,
                                                             const std::string& Name) {
  std::string why;
  TPatchFaultPlace at;
  const std::string_view text = Bytes;
  std::optional<TPatchData> data;
  {
    py::gil_scoped_release unlocked;
    data = ReadPatchText(text, Name, why, &at);
  }
  if (!data) return {std::nullopt, Fault(why, at)};
  return {TPatches{*data}, {}};
}

std::pair<std::optional<TPatches>, TPatchFault> LoadPatchSet(const std::string& Path) {
  std::string why;
  TPatchFaultPlace at;
  std::optional<TPatchData> data;
  {
    py::gil_scoped_release unlocked;
    data = LoadPatchFile(Path, why, &at);
  }
  if (!data) return {std::nullopt, Fault(why, at)};
  return {TPatches{*data}, {}};
}

// The 24 points in file order, from a (24, 3) array of finite numbers.
TPatches PointsPatches(const py::array_t<double, py::array::c_style | py::array::forcecast>& Points,
                       double Join) {
  if (Points.ndim() != 2 || Points.shape(0) != DataPointCount || Points.shape(1) != 3) {
    std::string shape;
    for (py::ssize_t k = 0; k < Points.ndim(); ++k)
      shape += (k ? ", " : "") + std::to_string(Points.shape(k));
    if (Points.ndim() == 1) shape += ",";
    throw py::value_error("patches: the points must be an array of shape (" +
                          std::to_string(DataPointCount) + ", 3), one row x y z a point, not (" +
                          shape + ")");
  }
  if (!std::isfinite(Join)) throw py::value_error("join: K must be finite");
  TPatches patches;
  const auto at = Points.unchecked<2>();
  for (int n = 0; n < DataPointCount; ++n) {
    const double x = at(n, 0), y = at(n, 1), z = at(n, 2);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
      throw py::value_error("patches: points[" + std::to_string(n) + "], " + DataPointName(n) +
                            ", has a coordinate that is not finite");
    }
    DataPoint(patches.Data, n) = {x, y, z};
  }
  patches.Data.Join = Join;
  return patches;
}

py::array_t<double> PatchPoints(const TPatches& Patches) {
  py::array_t<double> points({DataPointCount, 3});
  auto at = points.mutable_unchecked<2>();
  for (int n = 0; n < DataPointCount; ++n) {
    const TPoint3D& p = DataPoint(Patches.Data, n);
    at(n, 0) = p.x;
    at(n, 1) = p.y;
    at(n, 2) = p.z;
  }
  return points;
}

// Format by its name; a ValueError for any other name.
TPictureFormat Format(const std::string& Name) {
  const std::optional<TPictureFormat> format = FormatNamed(QString::fromStdString(Name));
  if (!format)
    throw py::value_error("format: '" + Name + "' is not " + FormatNames().toStdString());
  return *format;
}

void CheckScale(int Scale) {
  if (!ScaleAllowed(Scale))
    throw py::value_error("scale takes " + ScaleRule() + ", not " + std::to_string(Scale));
}

// One view drawn as "Start" draws it on a freshly started program; with
// Vector, its lines logged for the SVG and PDF writers.
class TDrawing {
public:
  TDrawing(const TTexts& Texts, const TPatches& Patches, std::optional<double> Join,
           bool Vector)
      : View(std::make_unique<TView3D>()) {
    const TPanelTexts panel = PanelTexts(Texts);
    const TPatchData data = Joined(Patches, Join);
    py::gil_scoped_release unlocked;
    if (Vector) View->LineLog = &Lines;
    TPatchModel model;
    Fault = FreshStart(panel, *View, model, data);
  }

  // The fault report's text, or None for a picture drawn whole.
  std::optional<std::string> FaultText() const {
    if (!Fault) return std::nullopt;
    return FaultReportText(*Fault);
  }

  // The bitmap as rows of R, G, B, every pixel Scale x Scale.
  py::array_t<std::uint8_t> Rgb(int Scale) const {
    CheckScale(Scale);
    const TBitmap& bitmap = View->Bitmap;
    const int W = bitmap.Width(), H = bitmap.Height();
    py::array_t<std::uint8_t> rgb({H * Scale, W * Scale, 3});
    std::uint8_t* out = rgb.mutable_data();
    py::gil_scoped_release unlocked;
    EnlargedRgb(bitmap, Scale, out, static_cast<std::size_t>(W) * Scale * 3);
    return rgb;
  }

  // The picture file's bytes, by the render tool's writers.
  py::bytes Encode(const std::string& FormatName, int Scale) const {
    CheckScale(Scale);
    const TPictureFormat format = Format(FormatName);
    QByteArray made;
    QString why;
    {
      py::gil_scoped_release unlocked;
      QBuffer buffer(&made);
      buffer.open(QIODevice::WriteOnly);
      why = PutPicture({View->Bitmap, Lines}, format, Scale, buffer);
    }
    if (!why.isEmpty()) throw std::runtime_error(why.toStdString());
    return py::bytes(made.constData(), static_cast<std::size_t>(made.size()));
  }

  // Writes the file whole or not at all. Returns an empty text, or why it
  // could not be written (the system's reason).
  std::string Save(const std::string& Path, const std::string& FormatName, int Scale) const {
    CheckScale(Scale);
    const TPictureFormat format = Format(FormatName);
    py::gil_scoped_release unlocked;
    return SavePicture({View->Bitmap, Lines}, format, Scale, QString::fromStdString(Path))
        .toStdString();
  }

private:
  std::unique_ptr<TView3D> View;
  TLineLog Lines;
  std::optional<FloatFaultKind> Fault;
};

// The views (every Beta for each Alfa) as one animated GIF, drawn and put
// together as the render tool does it. Returns the GIF's bytes (None when
// every view faulted) and the views left out, with their fault texts.
std::pair<std::optional<py::bytes>, std::vector<std::tuple<std::string, std::string, std::string>>>
Turntable(const TTexts& Texts, const std::vector<std::string>& Alfas,
          const std::vector<std::string>& Betas, const TPatches& Patches,
          std::optional<double> Join, int Scale, int Delay) {
  if (static_cast<long>(Alfas.size()) * static_cast<long>(Betas.size()) > MaxFrames)
    throw py::value_error("the angles give more than " + std::to_string(MaxFrames) + " views");
  CheckScale(Scale);
  TRenderOptions options;
  options.Panel = PanelTexts(Texts);
  options.Alfas = Alfas;
  options.Betas = Betas;
  options.Patches = Joined(Patches, Join);
  options.Format = TPictureFormat::Gif;
  options.Scale = Scale;
  options.FrameDelay = Delay;
  std::vector<std::tuple<std::string, std::string, std::string>> left;
  QByteArray made;
  QString why;
  bool begun = false;
  {
    py::gil_scoped_release unlocked;
    QBuffer buffer(&made);
    TViewAnimation animation(buffer, [&] { return buffer.open(QIODevice::WriteOnly); }, Scale,
                             Delay);
    // No progress line: Python shows none.
    TProgress silent(0, false, {TProgress::TClock::now, [](const std::string&) {}});
    DrawViews(options, silent, [&](const TDrawn& View) -> std::optional<int> {
      switch (animation.Take(View.View.Bitmap, View.Fault)) {
        case TViewAnimation::TTaken::Added: break;
        case TViewAnimation::TTaken::LeftOut:
          left.emplace_back(View.Alfa, View.Beta, FaultReportText(*View.Fault));
          break;
        case TViewAnimation::TTaken::Failed: why = animation.Error(); return 1;
      }
      return std::nullopt;
    });
    begun = animation.Begun();
    if (begun && why.isEmpty() && !animation.Finish()) why = animation.Error();
  }
  if (!why.isEmpty()) throw std::runtime_error(why.toStdString());
  if (!begun) return {std::nullopt, left};
  return {py::bytes(made.constData(), static_cast<std::size_t>(made.size())), left};
}

}  // namespace

PYBIND11_MODULE(_quiltmere, m) {
  m.doc() = "The engine of Quiltmere: the exact picture of two joined bicubic patches.";
  m.attr("MAX_SCALE") = MaxPictureScale;
  std::vector<std::string> formats;
  for (const TPictureFormat f : PictureFormats()) formats.push_back(FormatName(f).toStdString());
  m.attr("FORMATS") = py::tuple(py::cast(formats));
  m.attr("FORMAT_EXTENSIONS") = FormatExtensions().toStdString();
  m.attr("MIN_ANGLE") = MinAngle;
  m.attr("MAX_ANGLE") = MaxAngle;
  m.attr("WIDTH") = PictureWidth;
  m.attr("HEIGHT") = PictureHeight;
  m.attr("POINT_COUNT") = DataPointCount;
  m.attr("JOIN_MIN") = JoinDesign.Min;
  m.attr("JOIN_MAX") = JoinDesign.Max;
  m.attr("JOIN_STEP") = JoinDesign.Step;
  // The panel's texts as the program starts with them.
  const TPanelTexts designed;
  m.attr("DESIGNED_TEXTS") = py::dict(py::arg("alfa") = designed.Alfa, py::arg("beta") = designed.Beta,
                                      py::arg("x1") = designed.X1, py::arg("x2") = designed.X2,
                                      py::arg("y1") = designed.Y1, py::arg("y2") = designed.Y2);
  m.def("options", &Options, py::arg("args"));
  m.def("is_range_text", &IsRangeText, py::arg("text"));
  m.def("range_text", &RangeText, py::arg("first"), py::arg("last"), py::arg("step"));
  m.def("format_of_file_name", [](const std::string& Name) -> std::optional<std::string> {
    const std::optional<TPictureFormat> format = FormatOfFileName(QString::fromStdString(Name));
    if (!format) return std::nullopt;
    return FormatName(*format).toStdString();
  });

  py::class_<TPatches>(m, "PatchData")
      .def(py::init<>())
      .def_static("parse", &ParsePatches, py::arg("text"), py::arg("name"))
      .def_static("read", &LoadPatchSet, py::arg("path"))
      .def_static("from_points", &PointsPatches, py::arg("points"), py::arg("join"))
      .def_property_readonly("points", &PatchPoints)
      .def_property_readonly("join", [](const TPatches& p) { return p.Data.Join; })
      .def("text", [](const TPatches& p) { return PatchFileText(p.Data); });

  py::class_<TDrawing>(m, "Drawing")
      .def(py::init<const TTexts&, const TPatches&, std::optional<double>, bool>(),
           py::arg("texts"), py::arg("patches"), py::arg("join"), py::arg("vector"))
      .def_property_readonly("fault", &TDrawing::FaultText)
      .def("rgb", &TDrawing::Rgb, py::arg("scale"))
      .def("encode", &TDrawing::Encode, py::arg("format"), py::arg("scale"))
      .def("save", &TDrawing::Save, py::arg("path"), py::arg("format"), py::arg("scale"));

  m.def("turntable", &Turntable, py::arg("texts"), py::arg("alfas"), py::arg("betas"),
        py::arg("patches"), py::arg("join"), py::arg("scale"), py::arg("delay"));
}
