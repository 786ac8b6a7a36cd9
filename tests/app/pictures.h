// Reference pictures drawn by the engine alone, and what the program showed.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <vector>

#include "bitmap.h"
#include "patchdata.h"
#include "start_run.h"

// What an angle change to Alfa, Beta draws after a "Start" with Texts.
TBitmap AnglePicture(const TPanelTexts& Texts, int Alfa, int Beta);

// The white picture of a freshly started program.
TBitmap WhitePicture();

// PictureDifference as a QString, for QCOMPARE. The pictures of a mismatch
// are named after the test program, the running test function, its data row
// and Label.
QString Difference(const TBitmap& Got, const TBitmap& Want, const QString& Label = {});
QString Difference(const QImage& Got, const QImage& Want, const QString& Label = {});

// Every pixel of Picture as a Step x Step block: the picture as the view
// window shows it at a whole scale.
QImage Enlarged(const QImage& Picture, int Step);

// The view window's picture each time its image widget was painted.
class TPaintLog : public QObject {
public:
  TPaintLog();  // watches the image of the current Draw3D
  std::vector<TBitmap> Shown;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
