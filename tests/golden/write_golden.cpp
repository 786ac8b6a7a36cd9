// Writes the stored pictures of the golden test into the directory given as
// the only argument. Run only when a picture is meant to change:
//   cmake --build <build dir> --target golden-pictures
#include <cstdio>

#include "golden_cases.h"
#include "picture.h"
#include "start.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quiltmere-write-golden DIRECTORY\n");
    return 2;
  }
  int failures = 0;
  for (const TGoldenCase& c : GoldenCases()) {
    TView3D View;
    TPatchModel Model;
    if (FreshStart(c.Panel, View, Model) != c.Fault) {
      std::fprintf(stderr, "%s: the drawing did not end as expected\n", c.Name.c_str());
      ++failures;
      continue;
    }
    const QString path = QString::fromLocal8Bit(argv[1]) + "/" + QString::fromStdString(c.Name) + ".png";
    if (!PictureImage(View.Bitmap).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
