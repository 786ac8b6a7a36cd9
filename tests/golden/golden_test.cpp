// The pictures must not change by a single pixel: each view is drawn through
// the engine and compared with its stored picture.
#include <gtest/gtest.h>

#include <QImage>
#include <ostream>
#include <string>

#include "fault_text.h"
#include "golden_cases.h"
#include "picture.h"
#include "picture_difference.h"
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
  const QImage stored(path);
  ASSERT_FALSE(stored.isNull()) << "cannot read " << path.toStdString();
  const std::string difference =
      PictureDifference(PictureImage(View.Bitmap), stored, "golden-" + c.Name,
                        "rewrite the stored pictures under " QUILTMERE_GOLDEN_DIR
                        " with: cmake --build " QUILTMERE_BINARY_DIR " --target golden-pictures");
  EXPECT_TRUE(difference.empty()) << difference;
}

INSTANTIATE_TEST_SUITE_P(Views, GoldenPicture, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<TGoldenCase>& info) {
                           std::string name = info.param.Name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
