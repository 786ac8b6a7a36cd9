#include "readoutedit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

#include "formfont.h"
#include "textfit.h"

namespace {

double Luminance(const QColor& Colour) {
  auto channel = [](double C) {
    return C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = Colour.toRgb();
  return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
         0.0722 * channel(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& A, const QColor& B) {
  const double a = Luminance(A), b = Luminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TReadoutEdit::TReadoutEdit(const QString& Text, QWidget* Parent) : TEdit(Text, Parent) {}

QRect TReadoutEdit::TextRect() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  return contents.marginsRemoved(textMargins()).adjusted(1, 0, -1, 0);
}

QFont TReadoutEdit::TextFont() const {
  // Measured to fractions of a pixel, as the text is laid out (and cut)
  // where fonts are hinted lightly; narrowed in the labels' steps.
  return FontAtStretch(font(), FittingStretch(TextRect().width(), [this](int Stretch) {
    return QFontMetricsF(FontAtStretch(font(), Stretch)).horizontalAdvance(text());
  }));
}

QColor TReadoutEdit::BackgroundColour() const {
  // The style fills an edit with the base colour of the edit's state.
  return palette().color(QPalette::Base);
}

QColor TReadoutEdit::TextColour() const {
  const QColor background = BackgroundColour();
  const QColor text = palette().color(QPalette::Active, QPalette::Text);
  if (ContrastRatio(text, background) >= ReadableContrast) return text;
  const QColor black(Qt::black), white(Qt::white);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

void TReadoutEdit::paintEvent(QPaintEvent* Event) {
  if (isEnabled()) {
    TEdit::paintEvent(Event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

  const QRect area = TextRect();
  const QFont font = TextFont();
  // A text too long even for the narrowest font ends in an ellipsis rather
  // than being cut where it would read as another number.
  const QString shown = QFontMetrics(font).elidedText(text(), Qt::ElideRight, area.width());
  painter.setFont(font);
  painter.setPen(TextColour());
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
