/*
 * Builds the pictures that tests compare with the program's: engine drawings made without any
 * window, and plain pictures enlarged to a whole scale. Difference names each comparison after the
 * running test, and TPaintLog collects what the view window held at each paint.
 */
#include "pictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include "controlpanel.h"
#include "draw3d.h"
#include "image.h"
#include "patch.h"
#include "picture_difference.h"
#include "start.h"
#include "view3d.h"

TBitmap AnglePicture(const TPanelTexts& Texts, int Alfa, int Beta) {
  TView3D view;
  TPatchModel model;
  FreshStart(Texts, view, model);
  // Draws over the "Start" picture with the patches it loaded; only the angles differ.
  DrawBothPatches(view, model.Patch1, model.Patch2, Alfa, Beta);
  return view.Bitmap;
}

TBitmap WhitePicture() {
  TView3D view;
  PrepareFreshView(view);
  return view.Bitmap;
}

namespace {

std::string CaseName(const QString& Label) {
  QString name = QCoreApplication::applicationName() + QLatin1Char('-') +
                 QLatin1String(QTest::currentTestFunction());
  // The tag is null in a test function without data rows.
  if (const char* row = QTest::currentDataTag()) name += QLatin1Char('-') + QLatin1String(row);
  if (!Label.isEmpty()) name += QLatin1Char('-') + Label;
  return name.toStdString();
}

}  // namespace

QString Difference(const TBitmap& Got, const TBitmap& Want, const QString& Label) {
  return QString::fromStdString(PictureDifference(Got, Want, CaseName(Label)));
}

QString Difference(const QImage& Got, const QImage& Want, const QString& Label) {
  return QString::fromStdString(PictureDifference(Got, Want, CaseName(Label)));
}

TPaintLog::TPaintLog() { Draw3D->Image->installEventFilter(this); }

bool TPaintLog::eventFilter(QObject*, QEvent* Event) {
  // A filter runs before the widget handles the event, so this copies the bitmap about to be
  // painted.
  if (Event->type() == QEvent::Paint) Shown.push_back(Draw3D->View.Bitmap);
  // False passes the event on; true would keep the image from painting.
  return false;
}

QImage Enlarged(const QImage& Picture, int Step) {
  QImage out(Picture.size() * Step, QImage::Format_RGB32);
  // Integer division repeats pixels: with Step 2, x = 0 and 1 both read source column 0.
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, Picture.pixel(x / Step, y / Step));
  return out;
}
