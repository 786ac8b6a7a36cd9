#include "formfont.h"

#include <QFontMetrics>

QFont FormFont(const QString& Family, int PixelHeight) {
  QFont font(Family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PixelHeight);
  return font;
}

QFont FontFitting(const QFont& Font, const QString& Text, int Width) {
  QFont fitted = Font;
  int stretch = 100;
  while (stretch > 50 && QFontMetrics(fitted).horizontalAdvance(Text) > Width) {
    --stretch;
    fitted.setStretch(stretch);
  }
  return fitted;
}
