// Patch files: what the reader takes, the exact message for what it does
// not, and the written text that reads back bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "patchfile.h"
#include "textconv.h"

namespace {

// Puts patch text through the reader and the writer and holds both to exact results: data must
// come back with the same bits, and a refused text must give the exact message. Points builds a
// plain valid text that the tests prefix, split or spoil. Read passes a text to ReadPatchText and
// also checks that the separately reported place agrees with the message, so each test using it
// covers both. The later tests go through LoadPatchFile with temporary files, to cover the size
// limit and the faults of the file system.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The double with these bits (std::bit_cast is missing from the WebAssembly
// build's standard library).
double FromBits(std::uint64_t Bits) {
  double v;
  std::memcpy(&v, &Bits, sizeof v);
  return v;
}

// Empty when both data sets hold the same bits everywhere, else the first
// place they differ.
std::string Difference(const TPatchData& Got, const TPatchData& Want) {
  auto point = [](const TPoint3D& a, const TPoint3D& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!point(Got.Patch1[r][c], Want.Patch1[r][c]))
        return "patch 1 [" + std::to_string(r) + "][" + std::to_string(c) + "]";
  // Patch2Rows holds only rows 2 and 3 of the second patch, so 2 is added to name the row as the
  // grid numbers it.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      if (!point(Got.Patch2Rows[r][c], Want.Patch2Rows[r][c]))
        return "patch 2 [" + std::to_string(r + 2) + "][" + std::to_string(c) + "]";
  if (!SameBits(Got.Join, Want.Join)) return "join";
  return "";
}

// The described data, one point a line, nothing else.
std::string Points(int Count = 24) {
  // A smaller Count gives a prefix of the full text, which lets tests cut it in two: Points(12)
  // and the rest from Points().substr(Points(12).size()) together hold all 24 points.
  std::string s;
  for (int n = 0; n < Count; ++n) {
    // The first 16 points are the first patch, row by row, and the other 8 the given rows of the
    // second. For n = 23, 23 / 4 - 4 = 1 and 23 % 4 = 3, the last point.
    const TPoint3D& p = n < 16 ? DescribedPatches.Patch1[n / 4][n % 4]
                               : DescribedPatches.Patch2Rows[n / 4 - 4][n % 4];
    char line[80];
    // %g keeps six significant digits, enough for the described coordinates; data with longer
    // fractions has to go through PatchFileText to survive.
    std::snprintf(line, sizeof line, "%g %g %g\n", p.x, p.y, p.z);
    s += line;
  }
  return s;
}

// Why Text does not read, or "" when it does; the place given apart is
// checked against the message's LINE:COLUMN.
std::string Read(const std::string& Text, TPatchData* Data = nullptr) {
  std::string why;
  // Starts at a place no reader result should leave behind, so a successful read must clear it to
  // 0:0 and a failed one must set it.
  TPatchFaultPlace at{99, 99};
  const std::optional<TPatchData> data = ReadPatchText(Text, "f.txt", why, &at);
  if (data && Data) *Data = *data;
  if (data) {
    EXPECT_EQ(at.Line + at.Column, 0u) << "no place for a file that reads";
    return "";
  }
  const std::string place = "f.txt:" + std::to_string(at.Line) + ":" + std::to_string(at.Column) + ": ";
  // Only the prefix is compared here; the caller compares the whole message. As this is not fatal,
  // the message is still returned when the place is wrong.
  EXPECT_EQ(why.substr(0, place.size()), place) << "the place given apart";
  return why;
}

TEST(PatchFile, TheWrittenDescribedDataReadsBackAsItIs) {
  const std::string text = PatchFileText(DescribedPatches);
  EXPECT_NE(text.find("\njoin 1\n"), std::string::npos) << text;
  // The row comments are part of the written form, and they sit between the points without
  // disturbing the reader.
  EXPECT_NE(text.find("\n# patch 1, row 0\n-150 -200 -20\n-50 -200 150\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n# patch 2, row 3\n-150 220 50\n"), std::string::npos) << text;
  TPatchData back;
  ASSERT_EQ(Read(text, &back), "");
  EXPECT_EQ(Difference(back, DescribedPatches), "");
}

TEST(PatchFile, AnyFiniteDataReadsBackBitForBit) {
  std::mt19937_64 random(7);
  auto any = [&] {
    // Draws again on infinity or NaN, because the reader refuses numbers that are not finite.
    // Subnormals and both zeros stay in.
    for (;;) {
      const double v = FromBits(random());
      if (std::isfinite(v)) return v;
    }
  };
  for (int round = 0; round < 300; ++round) {
    TPatchData data;
    for (auto& row : data.Patch1)
      for (TPoint3D& p : row) p = {any(), any(), any()};
    for (auto& row : data.Patch2Rows)
      for (TPoint3D& p : row) p = {any(), any(), any()};
    data.Join = any();
    TPatchData back;
    ASSERT_EQ(Read(PatchFileText(data), &back), "") << round;
    ASSERT_EQ(Difference(back, data), "") << round;
  }
}

TEST(PatchFile, NumbersAreWrittenShortestFirst) {
  struct Case {
    double Value;
    const char* Text;
  };
  // The plain form is used from 0.000001 up to, but not including, 1e21; outside that range the
  // exponent form takes over. So 0.000001 is written out while 9.99e-7 is not, and 1.5e20 gets all
  // its digits while 1.5e21 does not. Digits past the shortest that read back are filled with
  // zeros, as in 999999999999999900000. The sign of a negative zero is kept.
  const Case cases[] = {{0.1, "0.1"},
                        {-0.0, "-0"},
                        {1e21, "1e+21"},
                        {1e20, "100000000000000000000"},
                        {-0.000123, "-0.000123"},
                        {1.5e-7, "1.5e-7"},
                        {150, "150"},
                        {0.4, "0.4"},
                        {1.0000000000000002, "1.0000000000000002"},
                        {5e-324, "5e-324"},
                        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                        // Where the plain form gives way to the exponent, at both ends.
                        {0.00001, "0.00001"},
                        {0.000001, "0.000001"},
                        {-0.0000012345, "-0.0000012345"},
                        {9.99e-7, "9.99e-7"},
                        {1e-7, "1e-7"},
                        {-1e-7, "-1e-7"},
                        {1.5e20, "150000000000000000000"},
                        {-123456789012345680000.0, "-123456789012345680000"},
                        {9.999999999999999e20, "999999999999999900000"},
                        {1.5e21, "1.5e+21"},
                        {-1e21, "-1e+21"},
                        {2.2250738585072014e-308, "2.2250738585072014e-308"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExactDecimal(c.Value), c.Text);
    // The text alone could look right and still name a neighbouring double, so it is read back and
    // its bits compared.
    EXPECT_TRUE(SameBits(*DecimalValue(ExactDecimal(c.Value)), c.Value)) << c.Text;
  }
}

TEST(PatchFile, LayoutsItTakes) {
  struct Case {
    const char* What;
    std::string Text;
    double Join;
  };
  std::string crlf;
  for (const char c : "join 0.4\n" + Points()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string spaced;
  // Each single space becomes a space, a tab and a space, so the numbers are parted by runs of
  // mixed blanks.
  for (const char c : Points()) spaced += c == ' ' ? std::string(" \t ") : std::string(1, c);
  std::string unended = Points();
  unended.pop_back();
  // A text without a join line reads with a factor of 1, and the join line may stand before,
  // between or after the points. The characters at the edges are the first and last that each
  // UTF-8 length may hold, with U+00A0 just past the C1 controls and U+D7FF and U+E000 on either
  // side of the surrogates. One literal is split before "che" because a hex escape would take the
  // c as a further digit.
  const Case cases[] = {
      {"bare points", Points(), 1},
      {"CRLF line ends", crlf, 0.4},
      {"a byte-order mark", "\xEF\xBB\xBF" + Points(), 1},
      {"comments, blank lines, a late join", "# mine\n\n" + Points(12) + "  join -2 # crease\n\n" +
                                                 Points().substr(Points(12).size()) + "# end",
       -2},
      {"tabs and spaces", "\tjoin\t\t0\t\n" + spaced, 0},
      {"no line end at the end", "join 1e0\n" + unended, 1},
      {"a comment straight after a number", "join 2#x\n" + Points(), 2},
      {"UTF-8 in a comment", "# Fl\xC3\xA4" "che \xE2\x80\x93 \xF0\x9F\x98\x80\n" + Points(), 1},
      {"UTF-8 at the edges of each length",
       "# \xC2\xA0 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF \xF0\x90\x80\x80 "
       "\xF4\x8F\xBF\xBF\n" + Points(),
       1},
      {"a character at the very end", Points() + "#\xF0\x9F\x98\x80", 1},
  };
  for (const Case& c : cases) {
    TPatchData data;
    ASSERT_EQ(Read(c.Text, &data), "") << c.What;
    // The layout must not change the points, so only the join differs from the described data.
    TPatchData want = DescribedPatches;
    want.Join = c.Join;
    EXPECT_EQ(Difference(data, want), "") << c.What;
  }
}

// A printed file saved on Windows: CRLF line ends, blank lines (some only
// spaces), comments. Each reads as its LF version, data and messages alike.
TEST(PatchFile, CrlfFilesReadAsTheirLfVersion) {
  auto crlf = [](const std::string& Text) {
    std::string s;
    for (const char c : Text) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return s;
  };
  TPatchData random = DescribedPatches;
  std::mt19937_64 generator(31);
  // The three coordinates try different written forms: x a long fraction, y a decimal that has no
  // exact binary value, and z mostly a number small enough for an exponent, such as 1e-9 for n =
  // 1.
  for (int n = 0; n < DataPointCount; ++n)
    DataPoint(random, n) = {std::uniform_real_distribution<double>(-400, 400)(generator), -0.1,
                            1e-9 * n};
  random.Join = 0.35;
  // The second text has blank lines at the start, between points and at the end, some holding only
  // spaces or a tab, and a space after its join number. With CRLF ends, that space stands right
  // before the carriage return.
  const std::string good[] = {
      PatchFileText(random),
      "\n\n# mine\n\n" + Points(5) + "\n  \n\t\n" + Points().substr(Points(5).size()) +
          "join 3 \n\n\n",
      "join 0.5\n" + Points(),  // the last line ended too
  };
  for (const std::string& text : good) {
    TPatchData lf, windows;
    ASSERT_EQ(Read(text, &lf), "") << text;
    ASSERT_EQ(Read(crlf(text), &windows), "") << text;
    EXPECT_EQ(Difference(windows, lf), "") << text;
  }
  TPatchData back;
  // Compared with the source data too, since the loop above would pass if both versions were
  // misread in the same way.
  ASSERT_EQ(Read(crlf(PatchFileText(random)), &back), "");
  EXPECT_EQ(Difference(back, random), "");

  struct Case {
    std::string Text, Message;
  };
  const Case bad[] = {
      {"join 1\n\n\n1 2 x\n", "f.txt:4:5: 'x' is not a number (an optional sign, digits with an "
                              "optional fraction and an optional exponent, such as -12.5 or "
                              "3e-4)"},
      {"\n" + Points(2) + "\n" + Points(1) + "\n",
       "f.txt:7:1: the file ends after 3 points, before point 4 (patch 1, row 0, column 3); a "
       "patch file holds 24 points x y z"},
      {"\n\n" + Points(2) + "\n1 2\n",
       "f.txt:6:4: point 3 (patch 1, row 0, column 2) has 2 numbers; a point is three numbers "
       "x y z"},
      {"# caf\xC3\xA9\n\n1 2 3 4 # end\n",
       "f.txt:3:7: '4' after the x y z of point 1 (patch 1, row 0, column 0); a point is three "
       "numbers"},
  };
  for (const Case& c : bad) {
    EXPECT_EQ(Read(c.Text), c.Message);
    EXPECT_EQ(Read(crlf(c.Text)), c.Message);
  }
}

TEST(PatchFile, NumbersItTakes) {
  struct Case {
    const char* Text;
    double Value;
  };
  // A number too small for a double is taken as 0, although one too large is refused. A sign in
  // front is allowed, as is a point with digits on only one side.
  const Case cases[] = {{"+7", 7},          {"-0", -0.0},  {".5", 0.5},     {"5.", 5},
                        {"1E3", 1000},      {"2e-3", 0.002}, {"-1.25e+2", -125},
                        {"1e-400", 0},      {"0.30000000000000004", 0.30000000000000004},
                        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
                        {"000123.4500", 123.45}};
  for (const Case& c : cases) {
    TPatchData data;
    // The number under test goes on the join line, so the 24 points stay valid and the value can
    // be read from a single field.
    ASSERT_EQ(Read(std::string("join ") + c.Text + "\n" + Points(), &data), "") << c.Text;
    EXPECT_TRUE(SameBits(data.Join, c.Value)) << c.Text << " read as " << data.Join;
  }
}

// Every fault the reader knows, each with its exact message; the numbers
// after the name are line and column (in characters).
TEST(PatchFile, BadFilesAndTheirMessages) {
  // The shared end of the messages for words that are not numbers; the place and the quoted word
  // come before it.
  const std::string Number =
      " is not a number (an optional sign, digits with an optional fraction and an optional "
      "exponent, such as -12.5 or 3e-4)";
  const std::string p1 = Points(1);  // "-150 -200 -20\n"
  // Columns count characters, not bytes: in "# \xC3\xA4\xED\xA0\x80" the two bytes of the first
  // letter are column 3, so the bad sequence after it is at column 4. A missing number is placed
  // right after the last one given, so "7  # one" reports column 2, not the comment or the line
  // end.
  struct Case {
    // An empty Message marks a text that must read. For a line that is too long, the place is the
    // character that crosses byte 4096: after 4093 '#' the first two-byte letter fills bytes 4094
    // and 4095, and the second would end at byte 4097, so column 4095 is reported. A long word is
    // quoted up to 37 bytes and then "...", or 36 where the 37th byte would split a character.
    std::string Text, Message;
  };
  // Literals are split where a hex digit follows a hex escape, since the escape would take it in.
  // The text with a NUL is given a length, because a string built from the bare literal would end
  // at the NUL. When editing a case, count its line and column again from the start of the whole
  // text, including any points put in front.
  const Case cases[] = {
      {"", "f.txt:1:1: the file ends after 0 points, before point 1 (patch 1, row 0, column 0); "
           "a patch file holds 24 points x y z"},
      {Points(23), "f.txt:24:1: the file ends after 23 points, before point 24 (patch 2, row 3, "
                   "column 3); a patch file holds 24 points x y z"},
      {Points(17) + "1 2", "f.txt:18:4: point 18 (patch 2, row 2, column 1) has 2 numbers; a "
                           "point is three numbers x y z"},
      {"7  # one\n", "f.txt:1:2: point 1 (patch 1, row 0, column 0) has 1 number; a point is "
                     "three numbers x y z"},
      {"1 2 3 4\n", "f.txt:1:7: '4' after the x y z of point 1 (patch 1, row 0, column 0); a "
                    "point is three numbers"},
      {Points() + "0 0 0\n", "f.txt:25:1: a point too many; a patch file holds 24 points x y z"},
      {"1 2 abc\n", "f.txt:1:5: 'abc'" + Number},
      {"1 2 3e\n", "f.txt:1:5: '3e'" + Number},
      {"1 . 3\n", "f.txt:1:3: '.'" + Number},
      {"1 2 --3\n", "f.txt:1:5: '--3'" + Number},
      {"1 2 3x\n", "f.txt:1:5: '3x'" + Number},
      {"1 2 \xC3\xA9\n", "f.txt:1:5: '\xC3\xA9'" + Number},
      {"1 2 e5\n", "f.txt:1:5: 'e5'" + Number},
      {"1,5 2 3\n", "f.txt:1:1: '1,5' is not a number; the decimal point is '.', and there "
                    "are no thousands separators"},
      {"1 2 0x1p3\n", "f.txt:1:5: '0x1p3' is not a decimal number; hexadecimal is not read"},
      {"1 -inf 3\n", "f.txt:1:3: '-inf' is not a finite number; every number must be finite"},
      {"join NaN\n", "f.txt:1:6: 'NaN' is not a finite number; every number must be finite"},
      {"1 1e309 3\n", "f.txt:1:3: '1e309' is beyond the range of a double (magnitudes up to "
                      "about 1.8e308)"},
      {"1 2 -1.7976931348623159e308\n",
       "f.txt:1:5: '-1.7976931348623159e308' is beyond the range of a double (magnitudes up to "
       "about 1.8e308)"},
      {"join\n", "f.txt:1:5: join needs a number K after it"},
      {"join 1 2\n", "f.txt:1:8: '2' after join K; the line holds one number"},
      {"join 1\n" + p1 + "join 1\n", "f.txt:3:1: a second join line; the first is line 1"},
      {"JOIN 1\n", "f.txt:1:1: 'JOIN'" + Number},
      {p1 + std::string("1 2\0003\n", 7), "f.txt:2:4: a NUL byte; a patch file is text"},
      {p1 + "1 2 3\r4\n", "f.txt:2:6: a control character (U+000D) in the text"},
      {"# \x1B[31m\n", "f.txt:1:3: a control character (U+001B) in the text"},
      {"# \x1F\n", "f.txt:1:3: a control character (U+001F) in the text"},
      {"# caf\xE9\n", "f.txt:1:6: a byte that is not UTF-8 text"},
      {"# \xC3\xA4\xED\xA0\x80\n", "f.txt:1:4: a byte that is not UTF-8 text"},  // a surrogate
      {"1 2 \xEF\xBB\xBF" "3\n", "f.txt:1:5: '\xEF\xBB\xBF" "3'" + Number},  // a mark not at the start
      {"# " + std::string(MaxPatchLineBytes, 'a') + "\n",
       "f.txt:1:4097: the line is longer than 4096 bytes"},
      {std::string(MaxPatchLineBytes - 3, '#') + "\xC3\xA4\xC3\xA4\n",
       "f.txt:1:4095: the line is longer than 4096 bytes"},
      {"1 2 " + std::string(60, '9') + "x\n",
       "f.txt:1:5: '" + std::string(37, '9') + "...'" + Number},
      // A long word is cut short before a character, never inside one.
      {"1 2 " + std::string(36, '9') + "\xC3\xA4" + std::string(9, '9') + "\n",
       "f.txt:1:5: '" + std::string(36, '9') + "...'" + Number},
      {Points(23) + "# \xC3\xA4", "f.txt:24:4: the file ends after 23 points, before point 24 "
                                  "(patch 2, row 3, column 3); a patch file holds 24 points x y z"},
      // Past 4096 bytes the line is too long, whatever the next byte is.
      {"#" + std::string(MaxPatchLineBytes - 1, ' ') + "\x7F\n",
       "f.txt:1:4097: the line is longer than 4096 bytes"},
      {"#" + std::string(MaxPatchLineBytes - 1, ' ') + "\n" + Points(), ""},  // just 4096
      // DEL, and C1 control characters as UTF-8, in comments and numbers.
      {"# a\x7F b\n", "f.txt:1:4: a control character (U+007F) in the text"},
      {p1 + "1 2 3\x7F\n", "f.txt:2:6: a control character (U+007F) in the text"},
      {"join\x7F 1\n", "f.txt:1:5: a control character (U+007F) in the text"},
      {"# \xC3\xA4\xC2\x85\n", "f.txt:1:4: a control character (U+0085) in the text"},
      {"# \xC2\x80\n", "f.txt:1:3: a control character (U+0080) in the text"},
      {p1 + "\xC2\x9F" "1 2 3\n", "f.txt:2:1: a control character (U+009F) in the text"},
      // Bytes that are not UTF-8: overlong forms (the lead bytes C0 and C1
      // always are), beyond U+10FFFF, lone or missing continuations.
      {"# \xC0\x80\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xC0\xAF\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xC1\xBF\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"1 2 3 # \xC1\x81\n", "f.txt:1:9: a byte that is not UTF-8 text"},
      {"# \xE0\x80\xAF\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xE0\x9F\xBF\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xF0\x8F\xBF\xBF\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xF4\x90\x80\x80\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xF5\x80\x80\x80\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xED\xBF\xBF\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xFF\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \x80\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xC3\xA4\xA4\n", "f.txt:1:4: a byte that is not UTF-8 text"},
      {"# \xE2\x82 x\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xC3x y\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {"# \xF0\x9F\x98\n", "f.txt:1:3: a byte that is not UTF-8 text"},
      {Points() + "# \xE2\x82", "f.txt:25:3: a byte that is not UTF-8 text"},
  };
  // Read also checks the reported place, so each case tests it twice, in the message and on its
  // own. The text is cut to 80 bytes in the failure output because some cases run to thousands.
  for (const Case& c : cases) EXPECT_EQ(Read(c.Text), c.Message) << c.Text.substr(0, 80);
}

TEST(PatchFile, AFileOverAMegabyteIsRefusedWhereItCrossesTheLimit) {
  std::string text = Points();
  while (text.size() < MaxPatchFileBytes) text += "# " + std::string(98, 'x') + "\n";
  // The padding lines are 101 bytes long and overshoot the limit, so the text is cut back to it.
  // The cut falls in the padding, after all the points, and so costs no data.
  text.resize(MaxPatchFileBytes);
  EXPECT_EQ(Read(text), "");  // exactly 1 MB is read
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // The added x sits at index MaxPatchFileBytes, so its distance from the last line feed is its
  // column: a line feed directly before it would give column 1. Bytes and characters agree here
  // because the text is plain ASCII.
  const std::string where = "f.txt:" + std::to_string(lines + 1) + ":" +
                            std::to_string(MaxPatchFileBytes - text.rfind('\n')) + ": ";
  EXPECT_EQ(Read(text + "x"),
            where + "the file is longer than 1048576 bytes (1 MB), the most a patch file may hold");
}

// A file of exactly 1 MB whose last points come after the padding, so that
// it reads only when read whole.
std::string OneMegabyte() {
  // Holds the join line and the last 12 points, so a reader that stopped early would miss both and
  // could not pass.
  const std::string tail = "join 0.25\n" + Points().substr(Points(12).size());
  std::string text = Points(12);
  // Stops once padding and tail together reach the limit, which can overshoot by less than one
  // 100-byte line; the resize below takes that off.
  while (text.size() + tail.size() < MaxPatchFileBytes)
    text += "# " + std::string(97, 'x') + "\n";
  text.resize(MaxPatchFileBytes - tail.size());
  // The cut may have removed the line feed of the last comment. Without one, the join line would
  // become part of that comment and the factor would read as 1.
  text.back() = '\n';
  return text + tail;
}

std::optional<TPatchData> LoadBytes(const std::string& Bytes, std::string& Why) {
  const std::string path = ::testing::TempDir() + "quiltmere-big-patches.txt";
  // Binary mode keeps line feeds from being translated on Windows, so the file has exactly the
  // bytes given and the size tests hold.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Why is left as it was here, so a caller that prints it after this failure sees its earlier
  // content.
  if (!f) return std::nullopt;
  std::fwrite(Bytes.data(), 1, Bytes.size(), f);
  std::fclose(f);
  std::optional<TPatchData> data = LoadPatchFile(path, Why);
  std::remove(path.c_str());
  return data;
}

// From a file and a stream, 1 MB is read whole and one byte more refused:
// never cut at the limit and taken.
TEST(PatchFile, AStreamOverAMegabyteIsRefusedNotCut) {
  const std::string whole = OneMegabyte();
  ASSERT_EQ(whole.size(), MaxPatchFileBytes);
  std::string why;
  const std::optional<TPatchData> data = LoadBytes(whole, why);
  ASSERT_TRUE(data) << why;
  EXPECT_EQ(Difference(*data, [] {
              TPatchData d = DescribedPatches;
              d.Join = 0.25;
              return d;
            }()),
            "");

  // The whole text ends with a line feed, so whatever is added starts a new line, at column 1.
  const std::size_t lines = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n'));
  // One byte over the limit and 131072 bytes over it must be refused at the same place. The long
  // run of '#' is also far beyond the line limit, yet the message is the one about the file size.
  for (const std::string& more : {std::string("\n"), std::string(1 << 17, '#')}) {
    EXPECT_FALSE(LoadBytes(whole + more, why));
    EXPECT_EQ(why, ::testing::TempDir() + "quiltmere-big-patches.txt:" + std::to_string(lines + 1) +
                       ":1: the file is longer than 1048576 bytes (1 MB), the most a patch file "
                       "may hold");
  }
}

TEST(PatchFile, FilesOnDiskAndTheirFaults) {
  const std::string path = ::testing::TempDir() + "quiltmere-patches.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string text = "join 0\n" + Points();
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  std::string why;
  const std::optional<TPatchData> data = LoadPatchFile(path, why);
  ASSERT_TRUE(data) << why;
  // A factor of 0 can only come from the file, as a text without a join line would give 1.
  EXPECT_EQ(data->Join, 0);

  // A file not opened or not read has no line and column.
  TPatchFaultPlace at{7, 7};
  EXPECT_FALSE(LoadPatchFile(path + ".missing", why, &at));
  EXPECT_EQ(why, "cannot open '" + path + ".missing': No such file or directory");
  EXPECT_EQ(at.Line + at.Column, 0u);
  // The call before has cleared the place, so it is set again; otherwise this call could leave it
  // alone and still pass.
  at = {7, 7};
  // A directory tells the two messages apart: it can be opened, and the fault comes only on
  // reading, hence "cannot read" and not "cannot open".
  EXPECT_FALSE(LoadPatchFile(::testing::TempDir(), why, &at));
  EXPECT_EQ(why, "cannot read '" + ::testing::TempDir() + "': Is a directory");
  EXPECT_EQ(at.Line + at.Column, 0u);
  std::remove(path.c_str());
}

}  // namespace
