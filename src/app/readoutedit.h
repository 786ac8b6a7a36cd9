// An edit that only shows a value the program computed. It is disabled, so
// the user can neither focus it nor type into it; yet unlike a disabled
// edit's faded text, its text stays readable and whole.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "edit.h"

class TReadoutEdit : public TEdit {
  Q_OBJECT
public:
  TReadoutEdit(const QString& Text, QWidget* Parent);

  // Where the text goes: inside the frame, one pixel clear of it each side.
  QRect TextRect() const;

  // The edit's font, narrowed at its own character height where needed
  // until the text fits TextRect: any value of up to eight characters does.
  QFont TextFont() const;

  // The colour behind the text, and the text's: the palette's normal text
  // colour where it stands out at least 4.5:1 against the background, else
  // black or white, whichever stands out more.
  QColor BackgroundColour() const;
  QColor TextColour() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
};

// Contrast ratio of two colours as the web accessibility guidelines define
// it: (L1 + 0.05) / (L2 + 0.05) of their relative luminances, 1 to 21.
double ContrastRatio(const QColor& A, const QColor& B);

// The contrast readable text needs against its background.
constexpr double ReadableContrast = 4.5;
