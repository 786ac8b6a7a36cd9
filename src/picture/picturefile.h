// Writing the picture in any of the formats: the one writer the render tool
// and the view window share.
#pragma once

#include <QString>

#include "bitmap.h"
#include "linelog.h"
#include "pictureformat.h"

class QIODevice;

// The picture as the drawing left it: its bitmap, and the log of the lines
// that made it (for the vector formats).
struct TPictureSource {
  const TBitmap& Bitmap;
  const TLineLog& Lines;
};

// Writes the picture at Scale (1 to MaxPictureScale): PNG pixels enlarged
// Scale times, SVG and PDF documents Scale times the bitmap's size. False
// when the device could not take it all.
bool WritePicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                  QIODevice& Device);

// Makes the picture in memory, then writes it to the open Device. Returns
// an empty text, or why it failed (the system's reason for a failed
// write, also one that stopped part way).
QString PutPicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                   QIODevice& Device);

// Writes the file whole or not at all. Returns an empty text, or why it
// failed.
QString SavePicture(const TPictureSource& Picture, TPictureFormat Format, int Scale,
                    const QString& FileName);
