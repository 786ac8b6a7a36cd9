#include "options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "gifpicture.h"
#include "patchfile.h"
#include "pngpicture.h"
#include "textconv.h"

namespace {

// A text as messages quote it: a long one is cut short, since a message is
// one line however long an argument is.
std::string Quoted(const std::string& Text) {
  constexpr std::size_t Longest = 40;
  return "'" + (Text.size() <= Longest ? Text : Text.substr(0, Longest - 3) + "...") + "'";
}

// A whole number in 32 bits, written plainly: an optional sign and digits.
std::optional<std::int32_t> WholeNumber(const std::string& Text) {
  const char* first = Text.data();
  const char* last = Text.data() + Text.size();
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

// "FROM:TO" or "FROM:TO:STEP" (STEP 1 when left out), from FROM towards TO
// in steps of STEP, TO included when a step lands on it.
bool ReadRange(const std::string& Name, const std::string& Text, std::vector<std::string>& Values,
               std::string& Why) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t colon; (colon = Text.find(':', start)) != std::string::npos; start = colon + 1)
    parts.push_back(Text.substr(start, colon - start));
  parts.push_back(Text.substr(start));
  std::optional<std::int32_t> numbers[3] = {};
  bool ok = parts.size() == 2 || parts.size() == 3;
  for (std::size_t k = 0; ok && k < parts.size(); ++k) {
    numbers[k] = WholeNumber(parts[k]);
    ok = numbers[k].has_value();
  }
  if (!ok) {
    Why = Name + " " + Quoted(Text) + " is not a range FROM:TO:STEP of whole numbers";
    return false;
  }
  const std::int64_t from = *numbers[0], to = *numbers[1];
  const std::int64_t step = parts.size() == 3 ? *numbers[2] : 1;
  if (step == 0 || (to > from && step < 0) || (to < from && step > 0)) {
    Why = Name + " " + Quoted(Text) + ": a step of " + std::to_string(step) + " never goes from " +
          std::to_string(from) + " to " + std::to_string(to);
    return false;
  }
  const std::int64_t count = (to - from) / step + 1;
  if (count > MaxFrames) {
    Why = Name + " " + Quoted(Text) + " gives more than " + std::to_string(MaxFrames) + " views";
    return false;
  }
  Values.clear();
  for (std::int64_t k = 0; k < count; ++k) Values.push_back(std::to_string(from + k * step));
  return true;
}

// A single angle text goes to the program as typed. One the panel would not
// take as a whole number still draws, as the panel's minimum, but says so.
void ReadAngle(const std::string& Name, const std::string& Text, std::vector<std::string>& Values,
               std::vector<std::string>& Warnings) {
  Values = {Text};
  if (SpinTextValue(Text, 0) != SpinTextValue(Text, 1))
    Warnings.push_back(Name + " " + Quoted(Text) + " is not a whole number; it is read as " +
                       std::to_string(MinAngle) + ", as the panel reads it");
}

// The milliseconds --frame-ms takes: every time that rounds, half up, to
// from 1 to MaxGifDelay of GIF's units (5 to 655354 for units of 10 ms).
constexpr int ShortestFrameMs = GifTimeUnitMs - GifTimeUnitMs / 2;
constexpr int LongestFrameMs = MaxGifDelay * GifTimeUnitMs + GifTimeUnitMs / 2 - 1;

// Milliseconds a frame, to GIF's unit of 10 ms; a time between units is
// rounded to the nearest, with a warning.
std::optional<int> ReadFrameMs(const std::string& Text, std::vector<std::string>& Warnings) {
  const std::optional<std::int32_t> n = WholeNumber(Text);
  constexpr int Unit = GifTimeUnitMs;
  if (!n || *n < ShortestFrameMs || *n > LongestFrameMs) return std::nullopt;
  const int units = (*n + Unit / 2) / Unit;
  if (units * Unit != *n)
    Warnings.push_back("--frame-ms " + Text + " is not a multiple of " + std::to_string(Unit) +
                       " ms, GIF's unit of time; each frame shows for " +
                       std::to_string(units * Unit) + " ms");
  return units;
}

std::optional<int> ReadScale(const std::string& Text) {
  const std::optional<std::int32_t> n = WholeNumber(Text);
  if (!n || !ScaleAllowed(*n)) return std::nullopt;
  return *n;
}

QString Q(const std::string& Text) { return QString::fromLocal8Bit(Text.c_str()); }

// The texts of the command line, as given, before they are read.
struct TGiven {
  TPanelTexts Panel;  // the angle texts too, until they are read into views
  std::optional<std::string> Out, Format, Scale, FrameMs, Patches, Join;
};

// Every option that takes a value, and where its text goes.
struct TValueOption {
  std::string_view Name;
  std::string& (*Text)(TGiven&);
};
constexpr TValueOption ValueOptions[] = {
    {"--alfa", [](TGiven& g) -> std::string& { return g.Panel.Alfa; }},
    {"--beta", [](TGiven& g) -> std::string& { return g.Panel.Beta; }},
    {"--x1", [](TGiven& g) -> std::string& { return g.Panel.X1; }},
    {"--x2", [](TGiven& g) -> std::string& { return g.Panel.X2; }},
    {"--y1", [](TGiven& g) -> std::string& { return g.Panel.Y1; }},
    {"--y2", [](TGiven& g) -> std::string& { return g.Panel.Y2; }},
    {"--out", [](TGiven& g) -> std::string& { return g.Out.emplace(); }},
    {"--format", [](TGiven& g) -> std::string& { return g.Format.emplace(); }},
    {"--scale", [](TGiven& g) -> std::string& { return g.Scale.emplace(); }},
    {"--frame-ms", [](TGiven& g) -> std::string& { return g.FrameMs.emplace(); }},
    {"--patches", [](TGiven& g) -> std::string& { return g.Patches.emplace(); }},
    {"--join", [](TGiven& g) -> std::string& { return g.Join.emplace(); }},
};

// Sorts the arguments into Given; stops at --help or --version.
bool ReadArguments(const std::vector<std::string>& Args, TGiven& Given,
                   TRenderOptions& Options, std::string& Why) {
  TRenderOptions::TCommand& Command = Options.Command;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    if (arg == "--print-patches") {
      Options.PrintPatches = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      Command = TRenderOptions::TCommand::Help;
      return true;
    }
    if (arg == "--version") {
      Command = TRenderOptions::TCommand::Version;
      return true;
    }
    // "--name=value" or "--name value".
    const std::size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, eq);
    const auto option = std::find_if(std::begin(ValueOptions), std::end(ValueOptions),
                                     [&](const TValueOption& o) { return o.Name == name; });
    if (option == std::end(ValueOptions)) {
      Why = arg.rfind('-', 0) == 0 && arg != "-" ? "unknown option " + Quoted(arg)
                                                 : "unexpected argument " + Quoted(arg);
      return false;
    }
    if (eq == std::string::npos && i + 1 >= Args.size()) {
      Why = name + " needs a value";
      return false;
    }
    option->Text(Given) = eq != std::string::npos ? arg.substr(eq + 1) : Args[++i];
  }
  return true;
}

}  // namespace

bool IsRangeText(const std::string& Text) { return Text.find(':') != std::string::npos; }

std::string RangeText(long From, long To, long Step) {
  return std::to_string(From) + ":" + std::to_string(To) + ":" + std::to_string(Step);
}

namespace {

// The angles: a range (IsRangeText), anything else one view.
bool ResolveViews(const TPanelTexts& Panel, TRenderOptions& o, std::string& Why) {
  for (auto [name, text, values] : {std::tuple{"--alfa", &Panel.Alfa, &o.Alfas},
                                    std::tuple{"--beta", &Panel.Beta, &o.Betas}}) {
    if (IsRangeText(*text)) {
      if (!ReadRange(name, *text, *values, Why)) return false;
      o.Ranges = true;
    } else {
      ReadAngle(name, *text, *values, o.Warnings);
    }
  }
  if (static_cast<long>(o.Alfas.size()) * static_cast<long>(o.Betas.size()) > MaxFrames) {
    Why = "the ranges give more than " + std::to_string(MaxFrames) + " views";
    return false;
  }
  return true;
}

// The format: --format, else the file name's extension; PNG on stdout.
bool ResolveFormat(const std::optional<std::string>& Format, TRenderOptions& o,
                   std::string& Why) {
  const bool toStdout = o.Out == "-";
  std::optional<TPictureFormat> named;
  if (Format) {
    named = FormatNamed(Q(*Format));
    if (!named) {
      Why = "unknown format " + Quoted(*Format) + "; use " + FormatNames().toStdString();
      return false;
    }
  }
  const std::optional<TPictureFormat> byName =
      toStdout ? std::nullopt : FormatOfFileName(Q(o.Out));
  if (named && byName && *named != *byName) {
    Why = "--format " + FormatName(*named).toStdString() + " does not match the file name " +
          Quoted(o.Out);
    return false;
  }
  if (!named && !byName && !toStdout) {
    Why = "cannot tell the format of " + Quoted(o.Out) + ": the name must end in " +
          FormatExtensions().toStdString() + " (or give --format)";
    return false;
  }
  o.Format = named ? *named : byName ? *byName : TPictureFormat::Png;
  return true;
}

// The time of a frame of a GIF, which no other format has.
bool ResolveFrameMs(const std::optional<std::string>& FrameMs, TRenderOptions& o,
                    std::string& Why) {
  if (!FrameMs) return true;
  if (o.Format != TPictureFormat::Gif) {
    Why = "--frame-ms is the time of a frame of a GIF; it does not apply to " +
          FormatName(o.Format).toUpper().toStdString();
    return false;
  }
  const std::optional<int> units = ReadFrameMs(*FrameMs, o.Warnings);
  if (!units) {
    Why = "--frame-ms takes a whole number of milliseconds from " +
          std::to_string(ShortestFrameMs) + " to " + std::to_string(LongestFrameMs) +
          " (rounded to GIF's tens), not " + Quoted(*FrameMs);
    return false;
  }
  o.FrameDelay = *units;
  return true;
}

// Where the views of a range go: one GIF holds them all; otherwise one
// picture after another on standard output (PNG only), or a file each,
// named by the frame number field.
bool ResolveFrames(TRenderOptions& o, std::string& Why) {
  if (!o.Ranges || o.Format == TPictureFormat::Gif) return true;
  if (o.Out == "-") {
    if (o.Format == TPictureFormat::Png) return true;
    Why = "a range of angles goes to standard output only as PNG, one picture after another, "
          "or as one GIF";
    return false;
  }
  o.Frames = TFramePattern::Parse(o.Out, Why);
  return o.Frames.has_value();
}

// The data set's source and a K that overrides the file's; the file itself
// is read later, by the tool.
bool ResolvePatches(const TGiven& Given, TRenderOptions& o, std::string& Why) {
  if (Given.Patches) {
    if (Given.Patches->empty()) {
      Why = "--patches needs a file name (or - for standard input)";
      return false;
    }
    o.PatchFile = *Given.Patches;
  }
  if (Given.Join) {
    std::string why;
    o.Join = ReadPatchNumber(*Given.Join, why);
    if (!o.Join) {
      Why = "--join: " + why;
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<TRenderOptions> ParseCommandLine(const std::vector<std::string>& Args,
                                               std::string& Why) {
  TRenderOptions o;
  TGiven given;
  if (!ReadArguments(Args, given, o, Why)) return std::nullopt;
  if (o.Command != TRenderOptions::TCommand::Draw) return o;
  if (!ResolvePatches(given, o, Why)) return std::nullopt;
  if (o.PrintPatches) {
    if (given.Out) {
      Why = "--print-patches writes the data set to standard output; it takes no --out";
      return std::nullopt;
    }
    return o;
  }
  o.Panel = given.Panel;
  if (!ResolveViews(given.Panel, o, Why)) return std::nullopt;
  if (given.Scale) {
    const std::optional<int> n = ReadScale(*given.Scale);
    if (!n) {
      Why = "--scale takes " + ScaleRule() + ", not " + Quoted(*given.Scale);
      return std::nullopt;
    }
    o.Scale = *n;
  }
  if (!given.Out || given.Out->empty()) {
    Why = "--out FILE is required (a " + FormatExtensions().toStdString() +
          " file, or - for standard output)";
    return std::nullopt;
  }
  o.Out = *given.Out;
  if (!ResolveFormat(given.Format, o, Why) || !ResolveFrameMs(given.FrameMs, o, Why) ||
      !ResolveFrames(o, Why))
    return std::nullopt;
  return o;
}
