#include "picturefile.h"

#include <QImageWriter>
#include <QBuffer>
#include <QFile>

#include "fullwrite.h"
#include "gifpicture.h"
#include "pngpicture.h"
#include "vectorpicture.h"

bool WritePicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                  QIODevice& Device) {
  const QSize size(Picture.Bitmap.Width(), Picture.Bitmap.Height());
  switch (Format) {
    case TPictureFormat::Png: {
      QImageWriter writer(&Device, "png");
      // zlib level 3 instead of 6: the file is about a quarter larger and
      // takes less than half the work, which is most of the cost of each
      // view in a run of many.
      writer.setQuality(60);
      return writer.write(PngImage(Picture.Bitmap, Scale));
    }
    case TPictureFormat::Svg: return WriteSvg(Picture.Lines, size, Scale, Device);
    case TPictureFormat::Pdf: return WritePdf(Picture.Lines, size, Scale, Device);
    case TPictureFormat::Gif: return WriteGif(Picture.Bitmap, Scale, Device);
  }
  return false;
}

namespace {

// The picture made in memory, in Made; an empty text, or why it could not be
// made.
QString MakePicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                    QByteArray& Made) {
  QBuffer buffer(&Made);
  buffer.open(QIODevice::WriteOnly);
  if (!WritePicture(Picture, Format, Scale, buffer))
    return QStringLiteral("the %1 picture could not be made").arg(FormatName(Format).toUpper());
  return {};
}

}  // namespace

QString PutPicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                   QIODevice& Device) {
  QByteArray made;
  if (QString why = MakePicture(Picture, Format, Scale, made); !why.isEmpty()) return why;
  if (!WriteFully(Device, made.constData(), made.size())) return Device.errorString();
  return {};
}

QString SavePicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                    const QString& FileName) {
  // Made in memory first, so a picture that cannot be made leaves any file
  // of that name as it was. No QSaveFile: its sync to disk would cost more
  // than the drawing when the tool writes a run of views.
  QByteArray made;
  if (QString why = MakePicture(Picture, Format, Scale, made); !why.isEmpty()) return why;
  QFile file(FileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    return file.errorString();
  if (WriteFully(file, made.constData(), made.size())) return {};
  QString why = file.errorString();
  DiscardFile(file);
  return why;
}
