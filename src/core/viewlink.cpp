/*
 * Reads a link's fragment into panel texts and patch data, and writes such a fragment from them,
 * both by the names in LinkTexts plus the two data names. Reading splits at "&" and "=" first and
 * decodes afterwards, so an encoded separator stays part of its value; LinkData then recasts the
 * data as patch file text and leaves the parsing of numbers to ReadPatchText. Writing omits a join
 * of 1 and the described points, the same defaults LinkData fills in when only one of the two is
 * given.
 */
#include "viewlink.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "patchfile.h"

namespace {

struct TLinkText {
  const char* Name;
  TPanelField Field;
};

// The texts in the order a link gives them.
constexpr std::array<TLinkText, 5> LinkTexts = {{{"alfa", TPanelField::Alfa},
                                                 {"beta", TPanelField::Beta},
                                                 {"x1", TPanelField::X1},
                                                 {"x2", TPanelField::X2},
                                                 {"y1", TPanelField::Y1}}};

constexpr const char* JoinName = "join";
constexpr const char* PointsName = "patches";
constexpr int LinkNames = static_cast<int>(LinkTexts.size()) + 2;

// Index runs over 0 .. LinkNames - 1: the panel texts in table order, then the join, then the
// points. ReadViewLink stores its values by the same index.
const char* NameAt(int Index) {
  if (Index < static_cast<int>(LinkTexts.size())) return LinkTexts[Index].Name;
  return Index == static_cast<int>(LinkTexts.size()) ? JoinName : PointsName;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// "+" as a space and "%XX" as its byte; a "%" without two hex digits after
// it stays as it is, as a page's address reads it.
std::string Decoded(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '+') {
      out += ' ';
    } else if (Text[i] == '%' && i + 2 < Text.size() && HexDigit(Text[i + 1]) >= 0 &&
               HexDigit(Text[i + 2]) >= 0) {
      // "%2B" gives 2 * 16 + 11 = 43, a plus sign; it is appended as a byte and not looked at
      // again, so it does not turn into a space.
      out += static_cast<char>(HexDigit(Text[i + 1]) * 16 + HexDigit(Text[i + 2]));
      i += 2;
    } else {
      out += Text[i];
    }
  }
  return out;
}

// Whether Text is well-formed UTF-8.
bool IsUtf8(std::string_view Text) {
  for (std::size_t i = 0; i < Text.size();) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    int more = 0;
    // The smallest code that needs this many bytes; a smaller one is an overlong form and is
    // refused below.
    std::uint32_t low = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
      more = 1, low = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      more = 2, low = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      more = 3, low = 0x10000;
    } else {
      return false;
    }
    if (i + more >= Text.size()) return false;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t code = lead & (0x3f >> more);
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(Text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = code << 6 | (next & 0x3f);
    }
    if (code < low || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += more + 1;
  }
  return true;
}

// A value as a page's script encodes an address's component.
std::string Encoded(std::string_view Text) {
  constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    // A space and "+" are both escaped, so Decoded gives each back as it was; "_" passes through,
    // which keeps the joined coordinates readable.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || std::string_view("-_.!~*'()").find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

// The 72 coordinates of a data set in file order, exactly, joined by "_".
std::string PointsOf(const TPatchData& Data) {
  std::string points;
  for (int n = 0; n < DataPointCount; ++n) {
    const TPoint3D& p = DataPoint(Data, n);
    for (const double v : {p.x, p.y, p.z}) {
      if (!points.empty()) points += '_';
      points += ExactDecimal(v);
    }
  }
  return points;
}

// A link's K (empty for 1) and coordinates (empty for the program's own) as
// a patch file named "link", one point a line after the line "join K": a
// number that does not read is named by that line and its column.
std::optional<TPatchData> LinkData(const std::string& Join, const std::string& Points,
                                   std::string& Why) {
  const std::string points = Points.empty() ? PointsOf(DescribedPatches) : Points;
  // One more than the number of separators, so an empty coordinate between two "_" is counted here
  // and left to ReadPatchText.
  int coordinates = 1;
  for (const char c : points) coordinates += c == '_';
  if (coordinates != 3 * DataPointCount) {
    Why = "link: " + std::string(PointsName) + " holds " + std::to_string(coordinates) +
          " coordinates, not " + std::to_string(3 * DataPointCount);
    return std::nullopt;
  }
  // White space inside a value would add columns or lines to the text built below, and the place
  // named for a bad number would no longer match the link.
  for (const auto& [name, value] : {std::pair{JoinName, &Join}, std::pair{PointsName, &points}})
    if (value->find_first_of(" \t\r\n\v\f#") != std::string::npos) {
      Why = "link: " + std::string(name) + " holds a space, a line end or \"#\", which no number does";
      return std::nullopt;
    }
  std::string file = "join " + (Join.empty() ? std::string("1") : Join) + "\n";
  // Every third "_" ends a line: "1_2_3_4" becomes "1 2 3", then "4" on the next line. The last
  // point has no "_" after it, so its line end is added in the call below.
  int gaps = 0;
  for (const char c : points) {
    if (c != '_') file += c;
    else file += ++gaps % 3 == 0 ? '\n' : ' ';
  }
  return ReadPatchText(file + '\n', "link", Why);
}

}  // namespace

// A text given as empty still counts as given, so a link read from "x1=" is not empty.
bool TViewLink::Empty() const {
  if (Data) return false;
  for (const auto& text : Texts)
    if (text) return false;
  return true;
}

std::optional<TViewLink> ReadViewLink(std::string_view Fragment, std::string& Why) {
  if (Fragment.size() > MaxViewLinkBytes) {
    Why = "link: longer than " + std::to_string(MaxViewLinkBytes) + " bytes";
    return std::nullopt;
  }
  std::array<std::optional<std::string>, LinkNames> values;
  while (!Fragment.empty()) {
    const std::size_t end = std::min(Fragment.find('&'), Fragment.size());
    const std::string_view field = Fragment.substr(0, end);
    // The last field has no "&" after it; the bound keeps the prefix within the text and lets the
    // loop end.
    Fragment.remove_prefix(std::min(end + 1, Fragment.size()));
    if (field.empty()) continue;
    const std::size_t equals = std::min(field.find('='), field.size());
    const std::string name = Decoded(field.substr(0, equals));
    for (int n = 0; n < LinkNames; ++n) {
      // A name that matches none of the known ones is passed over without an error, and its value
      // is neither decoded nor checked.
      if (name != NameAt(n)) continue;
      // Tests whether a value was given, not whether it has text, so "x1=&x1=2" is refused too.
      if (values[n]) {
        Why = "link: " + name + " is given twice";
        return std::nullopt;
      }
      // A field without "=" reads as its name with an empty value.
      values[n] = Decoded(field.substr(std::min(equals + 1, field.size())));
      if (!IsUtf8(*values[n])) {
        Why = "link: " + name + " is not UTF-8 text";
        return std::nullopt;
      }
    }
  }
  TViewLink link;
  for (std::size_t t = 0; t < LinkTexts.size(); ++t)
    link.Texts[static_cast<int>(LinkTexts[t].Field)] = values[t];
  const std::optional<std::string>& join = values[LinkTexts.size()];
  const std::optional<std::string>& points = values[LinkTexts.size() + 1];
  // Either one alone makes a whole data set. With neither, Data stays unset, which tells the
  // caller that the link names no data.
  if (join || points) {
    link.Data = LinkData(join.value_or(""), points.value_or(""), Why);
    if (!link.Data) return std::nullopt;
  }
  return link;
}

std::string ViewLinkText(const TPanelTexts& Texts, const TPatchData& Data) {
  std::string link;
  for (const TLinkText& text : LinkTexts) {
    // Indexed by the number of a TPanelField, so the order here must follow that enumeration.
    const std::string* value[] = {&Texts.X1, &Texts.X2, &Texts.Y1, &Texts.Y2, &Texts.Alfa, &Texts.Beta};
    if (!link.empty()) link += '&';
    link += std::string(text.Name) + "=" + Encoded(*value[static_cast<int>(text.Field)]);
  }
  if (Data.Join != 1) link += std::string("&") + JoinName + "=" + Encoded(ExactDecimal(Data.Join));
  // The sets are compared as exact decimal text, the form in which the link would carry them.
  const std::string points = PointsOf(Data);
  if (points != PointsOf(DescribedPatches)) link += std::string("&") + PointsName + "=" + Encoded(points);
  return link;
}
