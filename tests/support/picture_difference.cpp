/*
 * Compares two pictures and puts a mismatch into words, an empty string meaning that they match.
 * Bitmaps first go through a comparison of their raw rows. With Qt, only a mismatch there is
 * turned into images, which are compared again pixel by pixel and saved as files to look at.
 * Without Qt the differing pixels are just counted.
 */
#include "picture_difference.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#ifdef QUILTMERE_TEST_PICTURE_FILES
#include "picture.h"
#endif

namespace {

#ifdef QUILTMERE_TEST_PICTURE_FILES
namespace fs = std::filesystem;

// A case name as a file name.
std::string FileName(std::string_view Case) {
  std::string name(Case);
  // A case name such as "a/b 1" becomes "a_b_1", so a slash in it cannot ask for a subdirectory.
  // Names that differ only in replaced characters share their files.
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.')) c = '_';
  return name;
}

std::string Rgb(QRgb c) {
  return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," +
         std::to_string(qBlue(c));
}

std::string Size(const QImage& I) {
  return std::to_string(I.width()) + " x " + std::to_string(I.height());
}

// Writes Image as <Case>.<Kind>.png and returns the line that says where.
std::string Write(const QImage& Image, std::string_view Case, const char* Kind,
                  const char* What) {
  const fs::path dir = QUILTMERE_TEST_PICTURE_DIR;
  // A failure to make the directory is dropped here because the save below then fails too and its
  // message names the path.
  std::error_code ignored;
  fs::create_directories(dir, ignored);
  const fs::path path = dir / (FileName(Case) + "." + Kind + ".png");
  if (!Image.save(QString::fromStdString(path.string()), "PNG"))
    return "\n  could not write " + path.string();
  return "\n  " + path.string() + "  " + What;
}

// The differing pixels black over Want faded towards white.
QImage DiffImage(const QImage& Got, const QImage& Want) {
  // Both pictures must have the same size and be Format_RGB32: the rows of Got are read as QRgb
  // within the bounds of Want.
  QImage diff(Want.size(), QImage::Format_RGB32);
  // Keeps a quarter of each channel's distance from white: 0 becomes 192 and 255 stays 255, so no
  // faded pixel can be mistaken for the black of a difference.
  auto fade = [](int c) { return 255 - (255 - c) / 4; };
  for (int y = 0; y < Want.height(); ++y) {
    const auto* g = reinterpret_cast<const QRgb*>(Got.constScanLine(y));
    const auto* w = reinterpret_cast<const QRgb*>(Want.constScanLine(y));
    auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
    for (int x = 0; x < Want.width(); ++x)
      d[x] = g[x] == w[x] ? qRgb(fade(qRed(w[x])), fade(qGreen(w[x])), fade(qBlue(w[x])))
                          : qRgb(0, 0, 0);
  }
  return diff;
}
#endif

bool SameBytes(const TBitmap& A, const TBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  // Row by row, three bytes a pixel, so that bytes beyond a row's last pixel do not count. The
  // size check above keeps the reads of B within its rows.
  for (int r = 0; r < A.Height(); ++r)
    if (std::memcmp(A.ScanLine(r), B.ScanLine(r), 3 * static_cast<std::size_t>(A.Width())) != 0)
      return false;
  return true;
}

}  // namespace

#ifdef QUILTMERE_TEST_PICTURE_FILES
std::string PictureDifference(const QImage& GotImage, const QImage& WantImage,
                              std::string_view Case, std::string_view IfMeant) {
  // Compared as opaque RGB, whatever format each came in.
  const QImage Got = GotImage.convertToFormat(QImage::Format_RGB32);
  const QImage Want = WantImage.convertToFormat(QImage::Format_RGB32);
  std::string what;
  if (Got.size() != Want.size()) {
    what = "the picture is " + Size(Got) + " where " + Size(Want) + " was expected";
  } else {
    long differing = 0;
    for (int y = 0; y < Got.height(); ++y) {
      const auto* g = reinterpret_cast<const QRgb*>(Got.constScanLine(y));
      const auto* w = reinterpret_cast<const QRgb*>(Want.constScanLine(y));
      for (int x = 0; x < Got.width(); ++x) {
        if (g[x] == w[x]) continue;
        if (differing++ == 0)
          what = "; the first, row by row, at column " + std::to_string(x) + ", row " +
                 std::to_string(y) + ", is R,G,B " + Rgb(g[x]) + " where " + Rgb(w[x]) +
                 " was expected";
      }
    }
    if (differing == 0) return {};
    // The total is known only after the loops, so it goes in front of the text kept from the first
    // mismatch, which therefore begins with a semicolon.
    what = std::to_string(differing) + " of " +
           std::to_string(static_cast<long>(Got.width()) * Got.height()) + " pixels differ" +
           what;
  }
  what += Write(Got, Case, "actual", "(what was drawn)");
  what += Write(Want, Case, "expected", "(what was expected)");
  // A diff pairs pixels by position, so pictures of different sizes get only the other two files.
  if (Got.size() == Want.size())
    what += Write(DiffImage(Got, Want), Case, "diff",
                  "(differing pixels black over a faded copy of the expected picture)");
  if (!IfMeant.empty()) what += "\n  If the new picture is meant: " + std::string(IfMeant);
  return what;
}

std::string PictureDifference(const TBitmap& Got, const TBitmap& Want, std::string_view Case,
                              std::string_view IfMeant) {
  // Most comparisons match: bytes first, pictures only to explain.
  if (SameBytes(Got, Want)) return {};
  return PictureDifference(PictureImage(Got), PictureImage(Want), Case, IfMeant);
}
#else
std::string PictureDifference(const TBitmap& Got, const TBitmap& Want, std::string_view Case,
                              std::string_view) {
  if (SameBytes(Got, Want)) return {};
  if (Got.Width() != Want.Width() || Got.Height() != Want.Height())
    return std::string(Case) + ": the pictures differ in size";
  // Each comparison adds 0 or 1, so a pixel wrong in all three channels still counts once.
  long differing = 0;
  for (int r = 0; r < Got.Height(); ++r)
    for (int x = 0; x < Got.Width(); ++x)
      differing += std::memcmp(Got.ScanLine(r) + 3 * x, Want.ScanLine(r) + 3 * x, 3) != 0;
  return std::string(Case) + ": " + std::to_string(differing) + " pixels differ";
}
#endif
