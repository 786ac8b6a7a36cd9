#include "pictures.h"

#include <QEvent>
#include <cstring>

#include "controlpanel.h"
#include "draw3d.h"
#include "image.h"
#include "patch.h"
#include "start.h"
#include "view3d.h"

TBitmap StartPicture(const TPanelTexts& Texts) {
  TView3D view;
  TPatchModel model;
  FreshStart(Texts, view, model);
  return view.Bitmap;
}

TBitmap AnglePicture(const TPanelTexts& Texts, int Alfa, int Beta) {
  TView3D view;
  TPatchModel model;
  FreshStart(Texts, view, model);
  DrawBothPatches(view, model.Patch1, model.Patch2, Alfa, Beta);
  return view.Bitmap;
}

TBitmap WhitePicture() {
  TView3D view;
  PrepareFreshView(view);
  return view.Bitmap;
}

QString PictureDifference(const TBitmap& Got, const TBitmap& Expected) {
  if (Got.Width() != Expected.Width() || Got.Height() != Expected.Height())
    return QStringLiteral("size %1 x %2, expected %3 x %4")
        .arg(Got.Width())
        .arg(Got.Height())
        .arg(Expected.Width())
        .arg(Expected.Height());
  long differing = 0;
  QString first;
  for (int y = 0; y < Got.Height(); ++y) {
    const std::uint8_t* g = Got.ScanLine(y);
    const std::uint8_t* e = Expected.ScanLine(y);
    if (std::memcmp(g, e, 3 * static_cast<std::size_t>(Got.Width())) == 0) continue;
    for (int x = 0; x < Got.Width(); ++x) {
      if (std::memcmp(g + 3 * x, e + 3 * x, 3) == 0) continue;
      if (differing++ == 0)
        first = QStringLiteral("(%1, %2): B,G,R %3,%4,%5 instead of %6,%7,%8")
                    .arg(x)
                    .arg(y)
                    .arg(g[3 * x])
                    .arg(g[3 * x + 1])
                    .arg(g[3 * x + 2])
                    .arg(e[3 * x])
                    .arg(e[3 * x + 1])
                    .arg(e[3 * x + 2]);
    }
  }
  if (differing == 0) return {};
  return QStringLiteral("%1 pixels differ, first at %2").arg(differing).arg(first);
}

QString ImageDifference(const QImage& Got, const QImage& Expected) {
  const QImage g = Got.convertToFormat(QImage::Format_RGB32);
  const QImage e = Expected.convertToFormat(QImage::Format_RGB32);
  if (g.size() != e.size())
    return QStringLiteral("size %1 x %2, expected %3 x %4")
        .arg(g.width())
        .arg(g.height())
        .arg(e.width())
        .arg(e.height());
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x)
      if (g.pixel(x, y) != e.pixel(x, y))
        return QStringLiteral("first difference at (%1, %2): #%3 instead of #%4")
            .arg(x)
            .arg(y)
            .arg(g.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
            .arg(e.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
  return {};
}

TPaintLog::TPaintLog() { Draw3D->Image->installEventFilter(this); }

bool TPaintLog::eventFilter(QObject*, QEvent* Event) {
  if (Event->type() == QEvent::Paint) Shown.push_back(Draw3D->Bitmap);
  return false;
}
