// Fonts as the form descriptions give them: a family and a character height
// in pixels.
#pragma once

#include <QFont>
#include <QString>

// The family where the machine has it, else the nearest sans serif, at the
// given pixel height.
QFont FormFont(const QString& Family, int PixelHeight);

// Font at Stretch percent of its width; at 100, Font as it is.
QFont FontAtStretch(const QFont& Font, int Stretch);

// Font, narrowed where needed so that Text fits in Width pixels: the
// fallback family can be wider than the designed one, and the labels keep
// their designed size and character height.
QFont FontFitting(const QFont& Font, const QString& Text, int Width);
