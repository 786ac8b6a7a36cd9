#include "options.h"

#include <charconv>
#include <cstdint>
#include <tuple>

#include "gifpicture.h"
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

// Milliseconds a frame, to GIF's unit of 10 ms; a time between units is
// rounded to the nearest, with a warning.
std::optional<int> ReadFrameMs(const std::string& Text, std::vector<std::string>& Warnings) {
  const std::optional<std::int32_t> n = WholeNumber(Text);
  constexpr int Unit = GifTimeUnitMs, Longest = MaxGifDelay * GifTimeUnitMs;
  if (!n || *n < Unit / 2 || *n > Longest) return std::nullopt;
  const int units = (*n + Unit / 2) / Unit;
  if (units * Unit != *n)
    Warnings.push_back("--frame-ms " + Text + " is not a multiple of " + std::to_string(Unit) +
                       " ms, GIF's unit of time; each frame shows for " +
                       std::to_string(units * Unit) + " ms");
  return units;
}

std::optional<int> ReadScale(const std::string& Text) {
  const std::optional<std::int32_t> n = WholeNumber(Text);
  if (!n || *n < 1 || *n > MaxPictureScale) return std::nullopt;
  return *n;
}

QString Q(const std::string& Text) { return QString::fromLocal8Bit(Text.c_str()); }

}  // namespace

std::optional<TRenderOptions> ParseCommandLine(const std::vector<std::string>& Args,
                                               std::string& Why) {
  TRenderOptions o;
  std::string alfa = "20", beta = "30", format, scale, frameMs;
  bool haveOut = false, haveFormat = false, haveScale = false, haveFrameMs = false;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    if (arg == "--help" || arg == "-h") {
      o.Command = TRenderOptions::TCommand::Help;
      return o;
    }
    if (arg == "--version") {
      o.Command = TRenderOptions::TCommand::Version;
      return o;
    }
    std::string name = arg, value;
    bool inlineValue = false;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    std::string* target = nullptr;
    if (name == "--alfa") target = &alfa;
    else if (name == "--beta") target = &beta;
    else if (name == "--x1") target = &o.Panel.X1;
    else if (name == "--x2") target = &o.Panel.X2;
    else if (name == "--y1") target = &o.Panel.Y1;
    else if (name == "--y2") target = &o.Panel.Y2;
    else if (name == "--out") target = &o.Out;
    else if (name == "--format") target = &format;
    else if (name == "--scale") target = &scale;
    else if (name == "--frame-ms") target = &frameMs;
    else {
      Why = arg.rfind('-', 0) == 0 && arg != "-" ? "unknown option " + Quoted(arg)
                                                 : "unexpected argument " + Quoted(arg);
      return std::nullopt;
    }
    if (!inlineValue) {
      if (i + 1 >= Args.size()) {
        Why = name + " needs a value";
        return std::nullopt;
      }
      value = Args[++i];
    }
    *target = value;
    haveOut |= target == &o.Out;
    haveFormat |= target == &format;
    haveScale |= target == &scale;
    haveFrameMs |= target == &frameMs;
  }

  // The angles: a text with a colon is a range.
  for (auto [name, text, values] : {std::tuple{"--alfa", &alfa, &o.Alfas},
                                    std::tuple{"--beta", &beta, &o.Betas}}) {
    if (text->find(':') != std::string::npos) {
      if (!ReadRange(name, *text, *values, Why)) return std::nullopt;
      o.Ranges = true;
    } else {
      ReadAngle(name, *text, *values, o.Warnings);
    }
  }
  if (static_cast<long>(o.Alfas.size()) * static_cast<long>(o.Betas.size()) > MaxFrames) {
    Why = "the ranges give more than " + std::to_string(MaxFrames) + " views";
    return std::nullopt;
  }

  if (haveScale) {
    const std::optional<int> n = ReadScale(scale);
    if (!n) {
      Why = "--scale takes a whole number from 1 to " + std::to_string(MaxPictureScale) +
            ", not " + Quoted(scale);
      return std::nullopt;
    }
    o.Scale = *n;
  }

  if (!haveOut || o.Out.empty()) {
    Why = "--out FILE is required (a " + FormatExtensions().toStdString() +
          " file, or - for standard output)";
    return std::nullopt;
  }
  const bool toStdout = o.Out == "-";

  // The format: --format, else the file name's extension; PNG on stdout.
  std::optional<TPictureFormat> named;
  if (haveFormat) {
    named = FormatNamed(Q(format));
    if (!named) {
      Why = "unknown format " + Quoted(format) + "; use png, svg, pdf or gif";
      return std::nullopt;
    }
  }
  const std::optional<TPictureFormat> byName =
      toStdout ? std::nullopt : FormatOfFileName(Q(o.Out));
  if (named && byName && *named != *byName) {
    Why = "--format " + FormatName(*named).toStdString() + " does not match the file name " +
          Quoted(o.Out);
    return std::nullopt;
  }
  if (!named && !byName && !toStdout) {
    Why = "cannot tell the format of " + Quoted(o.Out) + ": the name must end in " +
          FormatExtensions().toStdString() + " (or give --format)";
    return std::nullopt;
  }
  o.Format = named ? *named : byName ? *byName : TPictureFormat::Png;

  if (haveFrameMs) {
    if (o.Format != TPictureFormat::Gif) {
      Why = "--frame-ms is the time of a frame of a GIF; it does not apply to " +
            FormatName(o.Format).toUpper().toStdString();
      return std::nullopt;
    }
    const std::optional<int> units = ReadFrameMs(frameMs, o.Warnings);
    if (!units) {
      Why = "--frame-ms takes a whole number of milliseconds from " +
            std::to_string(GifTimeUnitMs) + " to " + std::to_string(MaxGifDelay * GifTimeUnitMs) +
            ", not " + Quoted(frameMs);
      return std::nullopt;
    }
    o.FrameDelay = *units;
  }

  // A GIF holds all the views of the ranges as one animation.
  if (o.Ranges && o.Format != TPictureFormat::Gif) {
    if (toStdout) {
      if (o.Format != TPictureFormat::Png) {
        Why = "a range of angles goes to standard output only as PNG, one picture after "
              "another, or as one GIF";
        return std::nullopt;
      }
    } else {
      o.Frames = TFramePattern::Parse(o.Out, Why);
      if (!o.Frames) return std::nullopt;
    }
  }
  return o;
}
