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

QString PutPicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                   QIODevice& Device) {
  QBuffer made;
  made.open(QIODevice::WriteOnly);
  if (!WritePicture(Picture, Format, Scale, made))
    return QStringLiteral("the %1 picture could not be made").arg(FormatName(Format).toUpper());
  if (!WriteFully(Device, made.data().constData(), made.size())) return Device.errorString();
  return {};
}

QString SavePicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                    const QString& FileName) {
  // No QSaveFile: its sync to disk would cost more than the drawing when
  // the tool writes a run of views.
  QFile file(FileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    return file.errorString();
  QString why = PutPicture(Picture, Format, Scale, file);
  if (!why.isEmpty()) DiscardFile(file);
  return why;
}
