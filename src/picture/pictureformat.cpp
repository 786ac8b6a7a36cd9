/*
 * Maps picture formats to names and back: FormatName holds the spellings, and the lookups and
 * message lists walk AllFormats and compare or join them, so a new format needs both a case and a
 * table entry.
 */
#include "pictureformat.h"

#include <QFileInfo>

namespace {

constexpr TPictureFormat AllFormats[] = {TPictureFormat::Png, TPictureFormat::Svg,
                                         TPictureFormat::Pdf, TPictureFormat::Gif};

}  // namespace

QString FormatName(TPictureFormat Format) {
  switch (Format) {
    case TPictureFormat::Png: return QStringLiteral("png");
    case TPictureFormat::Svg: return QStringLiteral("svg");
    case TPictureFormat::Pdf: return QStringLiteral("pdf");
    case TPictureFormat::Gif: return QStringLiteral("gif");
  }
  return {};
}

std::optional<TPictureFormat> FormatNamed(const QString& Name) {
  for (TPictureFormat f : AllFormats)
    if (Name.compare(FormatName(f), Qt::CaseInsensitive) == 0) return f;
  return std::nullopt;
}

std::optional<TPictureFormat> FormatOfFileName(const QString& FileName) {
  // The directory is cut off first, so the dot in "out.d/view" is not taken for the start of an
  // extension.
  const QString name = QFileInfo(FileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot <= 0) return std::nullopt;  // no extension, or a hidden file's name
  return FormatNamed(name.mid(dot + 1));
}

std::span<const TPictureFormat> PictureFormats() { return AllFormats; }

namespace {

// Every format's name with Before it, as a list for a message.
QString Listed(const QString& Before) {
  QString list;
  const int n = static_cast<int>(std::size(AllFormats));
  for (int k = 0; k < n; ++k) {
    // With four names, k = 1 and 2 put a comma before theirs and k = 3, the last, puts "or".
    if (k > 0) list += QLatin1String(k == n - 1 ? " or " : ", ");
    list += Before + FormatName(AllFormats[k]);
  }
  return list;
}

}  // namespace

QString FormatExtensions() { return Listed(QStringLiteral(".")); }
QString FormatNames() { return Listed(QString()); }
