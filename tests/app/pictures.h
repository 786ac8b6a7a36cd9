// Reference pictures drawn by the engine alone, and what the program showed.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <vector>

#include "bitmap.h"
#include "patchdata.h"

// What "Start" draws on a freshly started program with these panel texts.
TBitmap StartPicture(const TPanelTexts& Texts);

// What an angle change to Alfa, Beta draws after a "Start" with Texts.
TBitmap AnglePicture(const TPanelTexts& Texts, int Alfa, int Beta);

// The white picture of a freshly started program.
TBitmap WhitePicture();

// Empty when both hold the same pixels, else where they differ.
QString PictureDifference(const TBitmap& Got, const TBitmap& Expected);
QString ImageDifference(const QImage& Got, const QImage& Expected);

// The view window's picture each time its image widget was painted.
class TPaintLog : public QObject {
public:
  TPaintLog();  // watches the image of the current Draw3D
  std::vector<TBitmap> Shown;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
