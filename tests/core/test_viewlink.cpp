// A link to a view: what the page's address fragment opens, what a link
// that does not read says, and the link written for a view, read back the
// same, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "panel.h"
#include "patchdata.h"
#include "patchfile.h"
#include "picture_difference.h"
#include "start.h"
#include "test_name.h"
#include "viewlink.h"

namespace {

using enum TPanelField;

// The program's own data set with one point moved and K given.
TPatchData OtherData(double K) {
  // Each change tests something a link could lose: a moved point, a negative zero, and a number so
  // small that a fixed count of decimals would write it as 0.
  TPatchData data = DescribedPatches;
  data.Patch1[1][2].z += 120.25;
  // -0.0 compares equal to 0.0, so only its text "-0" and a comparison of bits can show that the
  // sign came through.
  data.Patch1[0][0].x = -0.0;
  data.Patch1[3][3].y = 1e-300;
  data.Join = K;
  return data;
}

// The coordinates of a data set in file order joined by "_", written here
// as a link holds them.
std::string Coordinates(const TPatchData& Data, int Count = 3 * DataPointCount) {
  // The point index wraps, so a Count beyond the data set starts again at the first point: with 24
  // points, a Count of 73 ends in i = 72, 72 / 3 % 24 = 0, the first x once more. A Count of 71
  // leaves out the last z.
  std::string text;
  for (int i = 0; i < Count; ++i) {
    const TPoint3D& p = DataPoint(Data, i / 3 % DataPointCount);
    if (i) text += '_';
    text += ExactDecimal(i % 3 == 0 ? p.x : i % 3 == 1 ? p.y : p.z);
  }
  return text;
}

// The program's own coordinates after the first, from its "_".
std::string AfterTheFirst() {
  const std::string all = Coordinates(DescribedPatches);
  // The "_" stays at the front, so a text put before it replaces the first coordinate and the
  // count remains 72; with nothing before it the first coordinate is empty.
  return all.substr(all.find('_'));
}

// Equal only if every coordinate and K have the same bits. With == a lost sign of zero would pass
// unnoticed.
bool SameData(const TPatchData& A, const TPatchData& B) {
  for (int n = 0; n < DataPointCount; ++n) {
    const TPoint3D &a = DataPoint(A, n), &b = DataPoint(B, n);
    for (const auto& [x, y] : {std::pair{a.x, b.x}, std::pair{a.y, b.y}, std::pair{a.z, b.z}})
      if (std::memcmp(&x, &y, sizeof x) != 0) return false;
  }
  return std::memcmp(&A.Join, &B.Join, sizeof A.Join) == 0;
}

struct TGoodLink {
  const char* Name;
  std::string Fragment;
  // The texts given, in the order alfa, beta, x1, x2, y1; none for none.
  std::vector<std::optional<std::string>> Texts;
  // Empty when the link gives neither K nor points. A link that gives just one of them yields a
  // whole data set, the other part being the program's own.
  std::optional<TPatchData> Data = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const TGoodLink& Link, std::ostream* Out) { *Out << Link.Name; }

TPatchData WithK(double K) {
  TPatchData data = DescribedPatches;
  data.Join = K;
  return data;
}

const std::optional<std::string> None;

// A name without "=" gives an empty text, which is not the same as no text; only the first "=" of
// a field divides it, so "beta==" gives "=". Names are matched after decoding and by case, so
// "%61lfa" is alfa and "Alfa" is ignored. LongestLink has 5 bytes of "alfa=" and MaxViewLinkBytes
// - 5 digits: exactly the limit.
const TGoodLink GoodLinks[] = {
    {"Nothing", "", {None, None, None, None, None}},
    {"AView", "alfa=210&beta=41&x1=-100&x2=100&y1=-50", {"210", "41", "-100", "100", "-50"}},
    {"EncodedTexts", "alfa=2%2B3&beta=a%26b&x1=%231&x2=50%25&y1=%20-300%20",
     {"2+3", "a&b", "#1", "50%", " -300 "}},
    {"PlusIsASpace", "x2=+300&y1=1+2", {None, None, None, " 300", "1 2"}},
    {"Utf8EncodedAndRaw", "alfa=%C3%BCnf&beta=\xe6\xbc\xa2", {"\xc3\xbcnf", "\xe6\xbc\xa2", None, None, None}},
    {"EmptyAndEquals", "alfa=&beta==&x1", {"", "=", "", None, None}},
    {"OtherNamesAndEmptyFields", "&alfa=5&&foo=1&y2=7&Alfa=9&", {"5", None, None, None, None}},
    {"EncodedName", "%61lfa=7", {"7", None, None, None, None}},
    {"LowerCaseEscapes", "alfa=%c3%a9&beta=%e6%bc%a2&x1=1%2c5&x2=%2b3&y1=%7e%2F",
     {"\xc3\xa9", "\xe6\xbc\xa2", "1,5", "+3", "~/"}},
    {"LowerCaseEscapesInPoints",
     "patches=%2d" + Coordinates(OtherData(1)).substr(1) + "&join=%2e5",
     {None, None, None, None, None},
     [] {
       // The coordinates of OtherData begin with "-0"; the link drops that "-" and writes "%2d"
       // for it. "%2e5" is ".5", hence a K of 0.5.
       TPatchData data = OtherData(1);
       data.Join = 0.5;
       return data;
     }()},
    {"PercentWithoutDigits", "alfa=%zz%4z%4&beta=%", {"%zz%4z%4", "%", None, None, None}},
    {"KAlone", "alfa=20&join=0.4", {"20", None, None, None, None}, WithK(0.4)},
    {"EmptyKIsOne", "join=", {None, None, None, None, None}, WithK(1)},
    {"EmptyPointsAreTheProgramsOwn", "patches=&join=2", {None, None, None, None, None}, WithK(2)},
    {"Points", "beta=5&patches=" + Coordinates(OtherData(1)), {None, "5", None, None, None},
     OtherData(1)},
    {"LongestLink", "alfa=" + std::string(MaxViewLinkBytes - 5, '7'),
     {std::string(MaxViewLinkBytes - 5, '7'), None, None, None, None}},
};

class ViewLinkReads : public testing::TestWithParam<TGoodLink> {};

TEST_P(ViewLinkReads, GivesItsTextsAndData) {
  const TGoodLink& c = GetParam();
  std::string why;
  // Asserted, not just expected: the lines below dereference the link.
  const std::optional<TViewLink> link = ReadViewLink(c.Fragment, why);
  ASSERT_TRUE(link) << why;
  EXPECT_EQ(why, "");
  // The table lists its texts in the order of a link, while the link read holds them by the
  // field's number; this array leads from one to the other.
  const TPanelField order[] = {Alfa, Beta, X1, X2, Y1};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(link->Texts[static_cast<int>(order[i])], c.Texts[i]) << ControlNameOf(order[i]);
  // Y2 is never taken from a link, not even where a case gives "y2=7".
  EXPECT_FALSE(link->Texts[static_cast<int>(Y2)]);
  // Must stop the test on a mismatch, since the comparison below dereferences both.
  ASSERT_EQ(link->Data.has_value(), c.Data.has_value());
  if (c.Data) {
    EXPECT_TRUE(SameData(*link->Data, *c.Data));
  }
  // An empty text counts as given: "alfa=" would make the link not empty, as would any data.
  EXPECT_EQ(link->Empty(), c.Data == std::nullopt && c.Texts == decltype(c.Texts)(5, None));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ViewLink, ViewLinkReads, testing::ValuesIn(GoodLinks),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TBadLink {
  const char* Name;
  std::string Fragment;
  // What the one line says, from its start.
  std::string Why;
};

void PrintTo(const TBadLink& Link, std::ostream* Out) { *Out << Link.Name; }

// OverLong is 5 + 65536 - 4 = 65537 bytes, one above the limit. A repeated name is refused even
// with the same value or an empty one, and "%78%31" counts as x1. Among the UTF-8 cases, C0 80 and
// E0 80 AF are longer forms than their characters need, ED A0 80 encodes the surrogate U+D800, and
// E6 BC lacks its third byte.
const TBadLink BadLinks[] = {
    {"OverLong", "alfa=" + std::string(MaxViewLinkBytes - 4, '7'),
     "link: longer than 65536 bytes"},
    {"OverLongAtOnce", std::string(3 * MaxViewLinkBytes, '&'), "link: longer than 65536 bytes"},
    {"ATextTwice", "alfa=1&beta=2&alfa=1", "link: alfa is given twice"},
    {"TwiceOnceEncoded", "x1=1&%78%31=2", "link: x1 is given twice"},
    {"KTwice", "join=1&join=1", "link: join is given twice"},
    {"PointsTwice", "patches=&patches=", "link: patches is given twice"},
    {"NotUtf8", "alfa=%FF", "link: alfa is not UTF-8 text"},
    {"OverlongUtf8", "beta=%C0%80", "link: beta is not UTF-8 text"},
    {"OverlongThreeBytes", "alfa=%E0%80%AF", "link: alfa is not UTF-8 text"},
    {"Surrogate", "x2=%ED%A0%80", "link: x2 is not UTF-8 text"},
    {"CutUtf8", "y1=%E6%BC", "link: y1 is not UTF-8 text"},
    {"KNotANumber", "alfa=20&join=abc", "link:1:6: 'abc' is not a number (an optional sign,"},
    {"KTooLarge", "join=1e999", "link:1:6: "},
    {"KWithASpace", "join=1+2", "link: join holds a space, a line end or \"#\""},
    {"KWithAComment", "join=1%23", "link: join holds a space, a line end or \"#\""},
    {"A71stCoordinate", "patches=" + Coordinates(DescribedPatches, 71),
     "link: patches holds 71 coordinates, not 72"},
    {"A73rdCoordinate", "patches=" + Coordinates(DescribedPatches, 73),
     "link: patches holds 73 coordinates, not 72"},
    {"OneCoordinate", "patches=5", "link: patches holds 1 coordinates, not 72"},
    {"ALineEndInAPoint", "patches=1%0A" + AfterTheFirst(),
     "link: patches holds a space, a line end or \"#\""},
    {"ACoordinateNotANumber", "patches=x" + AfterTheFirst(),
     "link:2:1: 'x' is not a number"},
    {"AnEmptyCoordinate", "patches=" + AfterTheFirst(),
     "link:2:"},
};

class ViewLinkRefused : public testing::TestWithParam<TBadLink> {};

TEST_P(ViewLinkRefused, SaysWhyInOneLine) {
  const TBadLink& c = GetParam();
  std::string why;
  EXPECT_FALSE(ReadViewLink(c.Fragment, why));
  // Only the start is compared, so a case may leave out the rest of a message. A message shorter
  // than expected fails here without substr throwing.
  EXPECT_EQ(why.substr(0, c.Why.size()), c.Why) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ViewLink, ViewLinkRefused, testing::ValuesIn(BadLinks),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ViewLink, IsWrittenAsAPagesAddressEncodesIt) {
  TPanelTexts texts;
  texts.Alfa = "210";
  texts.Beta = "41";
  texts.X1 = "-100";
  texts.X2 = "100";
  texts.Y1 = "-50";
  // Set to a text that would stand out, to show that the writer leaves this field out.
  texts.Y2 = "never in a link";
  EXPECT_EQ(ViewLinkText(texts, DescribedPatches), "alfa=210&beta=41&x1=-100&x2=100&y1=-50");
  // K alone differs from the program's own data, so the points are not written.
  EXPECT_EQ(ViewLinkText(texts, WithK(0.4)), "alfa=210&beta=41&x1=-100&x2=100&y1=-50&join=0.4");
  texts.Alfa = "2+3 \xc3\xbc";
  texts.Beta = "a&b=#%";
  // These marks stand unencoded, as encodeURIComponent leaves them, while a space becomes "%20"
  // and never "+".
  texts.X1 = "-_.!~*'()";
  EXPECT_EQ(ViewLinkText(texts, DescribedPatches),
            "alfa=2%2B3%20%C3%BC&beta=a%26b%3D%23%25&x1=-_.!~*'()&x2=100&y1=-50");
  const std::string withPoints = ViewLinkText(texts, OtherData(1e-300));
  EXPECT_NE(withPoints.find("&join=1e-300&patches=-0_"), std::string::npos) << withPoints;
  EXPECT_NE(withPoints.find("_1e-300_"), std::string::npos) << withPoints;
}

TEST(ViewLink, ReadsBackWhatIsWritten) {
  // Each row is in the order X1, X2, Y1, Y2, Alfa, Beta, not that of a link. The texts hold
  // characters that mean something in a link: "%20" must come back as three characters and
  // "x1=5&y1=6" as one text, and an empty Y1 must come back as given.
  const std::vector<std::vector<std::string>> views = {
      {"-300", "300", "-300", "306", "20", "30"},
      {"#1", "50%", " -300 ", "", "2+3", "a&b"},
      {"-3e2", "+300", "%20", "x", "\xc3\xbcnf", "3 0"},
      {"x1=5&y1=6", "\xe6\xbc\xa2", "-300#", "", "", "="},
  };
  for (const TPatchData& data : {DescribedPatches, WithK(0.37), OtherData(1.9), OtherData(0)}) {
    for (const std::vector<std::string>& view : views) {
      const TPanelTexts texts{view[0], view[1], view[2], view[3], view[4], view[5]};
      const std::string written = ViewLinkText(texts, data);
      // Cut short because a link with points holds 72 coordinates and would swamp the failure
      // message.
      SCOPED_TRACE(written.substr(0, 200));
      std::string why;
      const std::optional<TViewLink> link = ReadViewLink(written, why);
      ASSERT_TRUE(link) << why;
      EXPECT_EQ(link->Texts[static_cast<int>(X1)], texts.X1);
      EXPECT_EQ(link->Texts[static_cast<int>(X2)], texts.X2);
      EXPECT_EQ(link->Texts[static_cast<int>(Y1)], texts.Y1);
      EXPECT_FALSE(link->Texts[static_cast<int>(Y2)]);
      EXPECT_EQ(link->Texts[static_cast<int>(Alfa)], texts.Alfa);
      EXPECT_EQ(link->Texts[static_cast<int>(Beta)], texts.Beta);
      // The program's own data add nothing to a link.
      EXPECT_EQ(link->Data.has_value(), !SameData(data, DescribedPatches));
      if (link->Data) {
        EXPECT_TRUE(SameData(*link->Data, data));
      }
    }
  }
}

// The panel opening a link: a bad one changes nothing, a good one opens its
// view on its data; the link of the view shown is the view drawn.
struct TPanelRun {
  // Declared before Panel, which is built from it: members are initialised in the order of
  // declaration.
  TView3D View;
  TPanel Panel{View};
  TPanelRun() { PrepareFreshView(View); }
};

TEST(PanelLink, ABadLinkChangesNothing) {
  for (const TBadLink& bad : BadLinks) {
    SCOPED_TRACE(bad.Name);
    TPanelRun run;
    // A copy taken before the link is opened, so that any drawing on the view shows as a
    // difference.
    const TBitmap white = run.View.Bitmap;
    std::string why;
    const TPanelOutcome outcome = run.Panel.OpenLink(bad.Fragment, why);
    EXPECT_EQ(why.substr(0, bad.Why.size()), bad.Why);
    EXPECT_EQ(outcome.ChangedTexts, 0u);
    EXPECT_FALSE(outcome.PictureChanged);
    EXPECT_FALSE(outcome.DataChanged);
    EXPECT_TRUE(outcome.Faults.empty());
    // Some of these links hold a readable alfa before the field that spoils them, such as
    // "alfa=1&beta=2&alfa=1"; none of it may reach the panel.
    EXPECT_EQ(run.Panel.Text(Alfa), "20");
    EXPECT_TRUE(SameData(run.Panel.Data(), DescribedPatches));
    EXPECT_EQ(PictureDifference(run.View.Bitmap, white, CurrentTestName()), "");
    EXPECT_FALSE(run.Panel.Turnable());
  }
}

TEST(PanelLink, ALinkThatNamesNothingChangesNothing) {
  TPanelRun run;
  // Filled beforehand to show that a link that reads clears the old message.
  std::string why = "left from before";
  const TPanelOutcome outcome = run.Panel.OpenLink("foo=1&y2=5", why);
  EXPECT_EQ(why, "");
  EXPECT_EQ(outcome.ChangedTexts, 0u);
  EXPECT_FALSE(outcome.PictureChanged);
  EXPECT_FALSE(run.Panel.Turnable());
}

TEST(PanelLink, OpensItsViewOnItsData) {
  TPanelRun run;
  const TPatchData data = OtherData(0.5);
  std::string why;
  const TPanelOutcome outcome = run.Panel.OpenLink(
      "alfa=35&x1=-100&join=0.5&patches=" + Coordinates(data), why);
  EXPECT_EQ(why, "");
  EXPECT_TRUE(outcome.DataChanged);
  EXPECT_TRUE(outcome.PictureChanged);
  EXPECT_TRUE(SameData(run.Panel.Data(), data));
  // Only the fields the link gives are set; the others keep their starting values, as they must in
  // the panel.
  TPanelTexts texts;
  texts.Alfa = "35";
  texts.X1 = "-100";
  auto fresh = std::make_unique<TView3D>();
  TPatchModel model;
  // The reference picture is drawn from scratch on a view of its own, with the same texts and
  // data, so nothing the panel did before can hide in it.
  FreshStart(texts, *fresh, model, data);
  EXPECT_EQ(PictureDifference(run.View.Bitmap, fresh->Bitmap, CurrentTestName()), "");
}

TEST(PanelLink, IsTheLinkOfTheViewDrawn) {
  TPanelRun run;
  // Before the first picture: the panel's texts.
  run.Panel.Typed(X1, "-100");
  EXPECT_EQ(run.Panel.Link(), "alfa=20&beta=30&x1=-100&x2=300&y1=-300");
  run.Panel.Start();
  run.Panel.ChangeJoin(0.25);
  // Typed, not yet drawn: the link keeps the view drawn; an angle redraws.
  run.Panel.Typed(X2, "500");
  // One step takes Beta from 30 to 35 and redraws, but does not take up the typed X2: the link
  // below still says x2=300.
  run.Panel.Step(Beta, +1);
  EXPECT_EQ(run.Panel.Link(), "alfa=20&beta=35&x1=-100&x2=300&y1=-300&join=0.25");
  // Start draws with the typed texts, so only now does x2=500 enter the link; the turned Beta and
  // the changed K stay.
  run.Panel.Start();
  EXPECT_EQ(run.Panel.Link(), "alfa=20&beta=35&x1=-100&x2=500&y1=-300&join=0.25");
}

}  // namespace
