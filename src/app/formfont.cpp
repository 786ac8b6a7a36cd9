/*
 * Builds fonts by pixel height and narrows them by measuring the text's advance at the stretches
 * FittingStretch tries.
 */
#include "formfont.h"

#include <QFontMetrics>

#include "textfit.h"

QFont FormFont(const QString& Family, int PixelHeight) {
  QFont font(Family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PixelHeight);
  return font;
}

QFont FontAtStretch(const QFont& Font, int Stretch) {
  QFont stretched = Font;
  // At 100 the copy keeps whatever stretch Font already has.
  if (Stretch != 100) stretched.setStretch(Stretch);
  return stretched;
}

QFont FontFitting(const QFont& Font, const QString& Text, int Width) {
  return FontAtStretch(Font, FittingStretch(Width, [&](int Stretch) {
    return QFontMetrics(FontAtStretch(Font, Stretch)).horizontalAdvance(Text);
  }));
}
