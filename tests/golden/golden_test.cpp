// The pictures must not change by a single pixel: each view is drawn through
// the engine and compared with its stored picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <ostream>
#include <string>

#include "fault_text.h"
#include "golden_cases.h"
#include "start.h"

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TGoldenCase& c, std::ostream* os) { *os << c.Name; }

namespace {

class GoldenPicture : public testing::TestWithParam<TGoldenCase> {};

TEST_P(GoldenPicture, MatchesStoredPicture) {
  const TGoldenCase& c = GetParam();
  TView3D View;
  TPatchModel Model;
  const std::optional<FloatFaultKind> fault = FreshStart(c.Panel, View, Model);
  EXPECT_EQ(FaultText(fault), FaultText(c.Fault));

  const QString path = QStringLiteral(QUILTMERE_GOLDEN_DIR "/") + QString::fromStdString(c.Name) +
                       QStringLiteral(".png");
  QImage stored(path);
  ASSERT_FALSE(stored.isNull()) << "cannot read " << path.toStdString();
  ASSERT_EQ(stored.width(), View.ImageWidth());
  ASSERT_EQ(stored.height(), View.ImageHeight());
  stored = stored.convertToFormat(QImage::Format_BGR888);

  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < stored.height(); ++y) {
    const uchar* want = stored.constScanLine(y);
    const std::uint8_t* got = View.Bitmap.ScanLine(y);
    if (std::memcmp(want, got, 3 * static_cast<std::size_t>(stored.width())) == 0) continue;
    for (int x = 0; x < stored.width(); ++x) {
      if (std::memcmp(want + 3 * x, got + 3 * x, 3) == 0) continue;
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first differing pixel at column " << firstX << ", row " << firstY;
}

INSTANTIATE_TEST_SUITE_P(Views, GoldenPicture, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<TGoldenCase>& info) {
                           std::string name = info.param.Name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
