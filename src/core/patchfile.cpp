/*
 * Turns patch text into a data set and a data set back into text. Input narrows step by step: a
 * path becomes a stream, the stream a byte string, and TReader walks that string line by line,
 * checking the encoding of a line before splitting it into words. TReader carries the line number,
 * the point count and the join factor from line to line, and the first fault ends the reading with
 * one placed message. Writing relies on the same number parser as reading: ExactDecimal tries
 * longer and longer texts until DecimalValue gives the original bits back.
 */
#include "patchfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fpfault.h"
#include "textconv.h"

namespace {

constexpr int PointCount = DataPointCount;

// Comparing bit patterns instead of values tells -0.0 from 0.0, which == treats as equal, so the
// sign of a zero survives writing.
std::uint64_t Bits(double Value) {
  std::uint64_t bits;
  std::memcpy(&bits, &Value, sizeof bits);
  return bits;
}

// UTF-8 continuation bytes have the form 10xxxxxx; the first byte of a character never does.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Characters (not bytes) in Text, as editors count columns.
std::size_t Characters(std::string_view Text) {
  std::size_t n = 0;
  for (const char c : Text) n += !IsContinuation(static_cast<unsigned char>(c));
  return n;
}

// Length of the UTF-8 sequence at the start of Text, or 0 when it is not
// one (bad lead byte, missing continuation, overlong form, surrogate, beyond
// U+10FFFF).
std::size_t Utf8Length(std::string_view Text) {
  // Text must hold at least one byte, since b(0) is read before the size is looked at; CheckText
  // calls this only while i is inside its text.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(Text[k]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  std::size_t len = 0;
  std::uint32_t cp = 0;
  // C0 and C1 are left out because they could only begin overlong forms of characters below 0x80,
  // and F5 upwards because they would lie beyond U+10FFFF. The mask keeps the payload bits of the
  // lead byte.
  if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
  else return 0;
  if (Text.size() < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if (!IsContinuation(b(k))) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // The lead byte alone does not settle these cases. E0 80 80, for example, has a valid shape but
  // decodes to 0, below the 0x800 where three-byte characters begin.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

// A text as messages quote it: a long one is cut short at a character
// boundary.
std::string Quoted(std::string_view Text) {
  constexpr std::size_t Longest = 40;
  std::string q(1, '\'');
  if (Text.size() <= Longest) {
    q.append(Text);
  } else {
    // Leaves room for the three dots, so at most 40 bytes stand between the quotes. If byte 37
    // continues a character, the cut moves back to that character's first byte, which keeps the
    // message valid UTF-8.
    std::size_t cut = Longest - 3;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(Text[cut]))) --cut;
    q.append(Text.substr(0, cut)).append("...");
  }
  return q.append(1, '\'');
}

// Changes A to Z only and leaves other bytes alone, so the result does not depend on the locale.
std::string Lower(std::string_view Text) {
  std::string s(Text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Why a word is no number the file takes.
std::string NotANumber(std::string_view Word) {
  // The sign is dropped for the comparisons only, so "-inf" and "+0x1F" get their specific reasons
  // while the message still quotes the whole word.
  std::string_view bare = Word;
  if (!bare.empty() && (bare[0] == '+' || bare[0] == '-')) bare.remove_prefix(1);
  const std::string lower = Lower(bare);
  if (lower == "inf" || lower == "infinity" || lower == "nan")
    return Quoted(Word) + " is not a finite number; every number must be finite";
  if (lower.rfind("0x", 0) == 0)
    return Quoted(Word) + " is not a decimal number; hexadecimal is not read";
  if (Word.find(',') != std::string_view::npos)
    return Quoted(Word) +
           " is not a number; the decimal point is '.', and there are no thousands separators";
  return Quoted(Word) +
         " is not a number (an optional sign, digits with an optional fraction and an "
         "optional exponent, such as -12.5 or 3e-4)";
}

// Text is a view into the bytes being read, so a word is valid only as long as they are.
struct TWord {
  std::string_view Text;
  std::size_t Column;  // of its first character, from 1
};

// Serves one Read: Points, Join and JoinLine are not reset, so a second text needs a new object.
class TReader {
public:
  TReader(std::string_view Name, std::string& Why, TPatchFaultPlace* At)
      : Name(Name), Why(Why), At(At) {}

  std::optional<TPatchData> Read(std::string_view Bytes) {
    if (Bytes.size() > MaxPatchFileBytes) {
      // Placed at the first byte past the limit.
      const std::string_view kept = Bytes.substr(0, MaxPatchFileBytes);
      const std::size_t lineStart = kept.rfind('\n');
      // Line is set here by counting line feeds because the normal line loop, which otherwise
      // keeps it current, is not reached.
      Line = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n')) + 1;
      const std::string_view last =
          lineStart == std::string_view::npos ? kept : kept.substr(lineStart + 1);
      Fail(Characters(last) + 1, "the file is longer than " + std::to_string(MaxPatchFileBytes) +
                                     " bytes (1 MB), the most a patch file may hold");
      return std::nullopt;
    }
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    // Dropped before columns are counted, so the first character after the mark is column 1. The
    // size limit above has already counted its three bytes.
    if (Bytes.substr(0, Bom.size()) == Bom) Bytes.remove_prefix(Bom.size());

    TPatchData data;
    std::string_view rest = Bytes;
    std::size_t endColumn = 1;
    for (Line = 1;; ++Line) {
      const std::size_t eol = rest.find('\n');
      std::string_view line = rest.substr(0, eol);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!ReadLine(line, data)) return std::nullopt;
      if (eol == std::string_view::npos) {
        endColumn = Characters(line) + 1;
        break;
      }
      rest.remove_prefix(eol + 1);
    }
    if (Points < PointCount) {
      Fail(endColumn, "the file ends after " + std::to_string(Points) + " point" +
                          (Points == 1 ? "" : "s") + ", before " + DataPointName(Points) +
                          "; a patch file holds " + std::to_string(PointCount) + " points x y z");
      return std::nullopt;
    }
    // Stored only now because the join line may stand anywhere among the points; without one, Join
    // is still 1.
    data.Join = Join;
    return data;
  }

private:
  // Sets Why to What at Column of the current line; false.
  bool Fail(std::size_t Column, const std::string& What) {
    // Needs Line to be current, as only the column is passed in. The constant false lets the
    // checks end with "return Fail(...)".
    Why = std::string(Name) + ":" + std::to_string(Line) + ":" + std::to_string(Column) + ": " +
          What;
    if (At) *At = {Line, Column};
    return false;
  }

  // Every byte of Line is text: UTF-8, no control character but the tab
  // (none of U+0000 to U+001F, U+007F to U+009F), and not too many.
  bool CheckText(std::string_view Text) {
    const std::string TooLong =
        "the line is longer than " + std::to_string(MaxPatchLineBytes) + " bytes";
    std::size_t column = 1;
    for (std::size_t i = 0; i < Text.size(); ++column) {
      // The limit is tested twice: here for a character that starts past it, and after the advance
      // for one that straddles it. A two-byte character starting at offset 4095 ends at 4097 and
      // is reported at its own column.
      if (i >= MaxPatchLineBytes) return Fail(column, TooLong);
      const unsigned char c = static_cast<unsigned char>(Text[i]);
      if (c == 0) return Fail(column, "a NUL byte; a patch file is text");
      const std::size_t len = Utf8Length(Text.substr(i));
      if (len == 0) return Fail(column, "a byte that is not UTF-8 text");
      // The controls all lie below U+0800, in one or two bytes.
      const unsigned point =
          len == 1 ? c : len == 2 ? ((c & 0x1Fu) << 6) | (Text[i + 1] & 0x3Fu) : 0x800;
      // U+0085 arrives as C2 85 and is rebuilt as (2 << 6) | 5 = 0x85, so it is refused here.
      // Longer sequences carry 0x800, which passes both ranges.
      if ((point < 0x20 && point != '\t') || (point >= 0x7F && point < 0xA0)) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", point);
        return Fail(column, std::string("a control character (") + code + ") in the text");
      }
      i += len;
      if (i > MaxPatchLineBytes) return Fail(column, TooLong);
    }
    return true;
  }

  std::optional<double> Number(const TWord& Word) {
    std::string why;
    const std::optional<double> v = ReadPatchNumber(Word.Text, why);
    if (!v) Fail(Word.Column, why);
    return v;
  }

  // The whole line is checked as text first, comment included, so a bad byte after '#' is a fault
  // too. Data changes only once three numbers have been read and no fourth word follows.
  bool ReadLine(std::string_view Text, TPatchData& Data) {
    if (!CheckText(Text)) return false;
    std::vector<TWord> words;
    std::size_t end = 1;  // the column after the last word
    std::size_t column = 1;
    for (std::size_t i = 0; i < Text.size() && Text[i] != '#';) {
      if (Text[i] == ' ' || Text[i] == '\t') {
        ++i, ++column;
        continue;
      }
      // '#' ends a word even without a space before it: "3#x" gives the word "3". When no
      // separator follows, stop is npos and substr clamps the length to the end of the line.
      const std::size_t stop = Text.find_first_of(" \t#", i);
      const std::string_view word = Text.substr(i, stop - i);
      words.push_back({word, column});
      column += Characters(word);
      end = column;
      i += word.size();
    }
    if (words.empty()) return true;

    // The match is exact, so "Join" is taken as a coordinate and fails as a number.
    if (words[0].Text == "join") {
      if (JoinLine != 0)
        return Fail(words[0].Column, "a second join line; the first is line " +
                                         std::to_string(JoinLine));
      if (words.size() < 2) return Fail(end, "join needs a number K after it");
      if (words.size() > 2)
        return Fail(words[2].Column,
                    Quoted(words[2].Text) + " after join K; the line holds one number");
      const std::optional<double> k = Number(words[1]);
      if (!k) return false;
      Join = *k;
      JoinLine = Line;
      return true;
    }

    // Tested after blank, comment and join lines have returned, so those may still follow the last
    // point.
    if (Points == PointCount)
      return Fail(words[0].Column, "a point too many; a patch file holds " +
                                       std::to_string(PointCount) + " points x y z");
    double xyz[3];
    // Numbers are judged before the word count: "1 x" is faulted for x, not for having too few
    // numbers.
    for (std::size_t k = 0; k < 3 && k < words.size(); ++k) {
      const std::optional<double> v = Number(words[k]);
      if (!v) return false;
      xyz[k] = *v;
    }
    if (words.size() < 3)
      return Fail(end, DataPointName(Points) + " has " + std::to_string(words.size()) + " number" +
                           (words.size() == 1 ? "" : "s") + "; a point is three numbers x y z");
    if (words.size() > 3)
      return Fail(words[3].Column, Quoted(words[3].Text) + " after the x y z of " +
                                       DataPointName(Points) + "; a point is three numbers");
    DataPoint(Data, Points) = {xyz[0], xyz[1], xyz[2]};
    ++Points;
    return true;
  }

  std::string_view Name;
  std::string& Why;
  TPatchFaultPlace* At;
  std::size_t Line = 1;
  // Both the count of points read and the index of the next one, in file order.
  int Points = 0;
  double Join = 1;
  std::size_t JoinLine = 0;  // none yet
};

}  // namespace

// DecimalValue has three outcomes: a value, nothing for text that is no number, and a FloatFault
// for one out of range. The last two become different messages, and that fault does not leave this
// function.
std::optional<double> ReadPatchNumber(std::string_view Text, std::string& Why) {
  try {
    if (const std::optional<double> v = DecimalValue(Text)) return v;
    Why = NotANumber(Text);
  } catch (const FloatFault&) {
    Why = Quoted(Text) + " is beyond the range of a double (magnitudes up to about 1.8e308)";
  }
  return std::nullopt;
}

std::optional<TPatchData> ReadPatchText(std::string_view Bytes, std::string_view Name,
                                        std::string& Why, TPatchFaultPlace* At) {
  if (At) *At = {};
  return TReader(Name, Why, At).Read(Bytes);
}

std::optional<TPatchData> ReadPatchStream(std::FILE* Stream, std::string_view Name,
                                          std::string& Why, TPatchFaultPlace* At) {
  if (At) *At = {};
  std::string bytes;
  char chunk[65536];
  while (bytes.size() <= MaxPatchFileBytes) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, Stream);
    bytes.append(chunk, got);
    // A short read means the end of the file or an error; ferror below tells them apart. The loop
    // also stops once the limit is exceeded, and ReadPatchText then refuses the text.
    if (got < sizeof chunk) break;
  }
  if (std::ferror(Stream)) {
    Why = "cannot read '" + std::string(Name) + "': " + std::strerror(errno);
    return std::nullopt;
  }
  return ReadPatchText(bytes, Name, Why, At);
}

std::optional<TPatchData> LoadPatchFile(const std::string& Path, std::string& Why,
                                        TPatchFaultPlace* At) {
  if (At) *At = {};
  std::FILE* file = std::fopen(Path.c_str(), "rb");
  if (!file) {
    Why = "cannot open '" + Path + "': " + std::strerror(errno);
    return std::nullopt;
  }
  // Any message is complete before fclose runs, so closing cannot disturb the errno it was built
  // from.
  std::optional<TPatchData> data = ReadPatchStream(file, Path, Why, At);
  std::fclose(file);
  return data;
}

// Takes 150 in two rounds: one digit can only give a whole hundred, so it fails the comparison;
// two digits print as 1.5e+02, giving mantissa "15" and exponent 2, hence "150".
std::string ExactDecimal(double Value) {
  for (int digits = 1;; ++digits) {
    // "-d.ddde+XX": only the sign, the digits and the exponent are taken,
    // so the locale's decimal point never reaches the text.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, Value);
    std::string mantissa;
    const char* p = buf;
    for (; *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') mantissa += *p;
    const int exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
    std::string text = buf[0] == '-' ? "-" : "";
    if (exponent >= 0 && exponent < 21) {  // plain, as 150 or 0.25
      // Digits before the decimal point. For 12.5 the mantissa is "125" and the exponent 1, so two
      // digits go before the point; a mantissa shorter than this is padded with zeros.
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (mantissa.size() <= whole) {
        text.append(mantissa).append(whole - mantissa.size(), '0');
      } else {
        text.append(mantissa, 0, whole).append(1, '.').append(mantissa, whole);
      }
    } else if (exponent < 0 && exponent > -7) {  // 0.000123
      // The first significant digit stands at decimal place -exponent, so one zero fewer goes
      // before it: exponent -4 gives three.
      text.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(mantissa);
    } else {  // 1.5e-300
      text.append(mantissa, 0, 1);
      if (mantissa.size() > 1) text.append(1, '.').append(mantissa, 1);
      text.append(exponent < 0 ? "e-" : "e+").append(std::to_string(std::abs(exponent)));
    }
    bool same = false;
    try {
      const std::optional<double> back = DecimalValue(text);
      same = back && Bits(*back) == Bits(Value);
    } catch (const FloatFault&) {  // rounded up past the largest double
    }
    // Seventeen significant digits identify any finite double, so the search need not go further.
    if (same || digits == 17) return text;
  }
}

// Writes the join line even when the factor is 1, and starts a commented block at column 0 of each
// row, giving six blocks of four points. Points pass through DataPoint by index, the same order in
// which ReadLine fills them.
std::string PatchFileText(const TPatchData& Data) {
  std::string s =
      "# Quiltmere patches: the control points of two bicubic Bezier patches,\n"
      "# one point \"x y z\" a line; '#' begins a comment. The first patch's rows\n"
      "# 0 to 3 come first, then the second patch's rows 2 and 3, each row from\n"
      "# column 0 to 3. The second patch's row 0 is the first patch's row 3, and\n"
      "# its row 1 is row 3 + K * (row 3 - row 2) of the first patch: K = 1 joins\n"
      "# the patches with continuous first derivatives, another K > 0 keeps the\n"
      "# tangent plane only, and K = 0 makes a crease.\n"
      "join " + ExactDecimal(Data.Join) + "\n";
  for (int n = 0; n < PointCount; ++n) {
    const TDataPointPlace at = DataPointPlace(n);
    if (at.Column == 0)
      s += "\n# patch " + std::to_string(at.Patch) + ", row " + std::to_string(at.Row) + "\n";
    const TPoint3D& p = DataPoint(Data, n);
    s += ExactDecimal(p.x) + " " + ExactDecimal(p.y) + " " + ExactDecimal(p.z) + "\n";
  }
  return s;
}
