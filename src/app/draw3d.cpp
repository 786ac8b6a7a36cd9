/*
 * Keeps the picture's widgets, the zoom and full screen in step. Until a picture size is set,
 * Align lets Panel follow the window and Image follow Panel; FitWidgetsToPicture ends that for
 * good and sizes both from the picture and the zoom. Zooming and full screen both go through
 * ShowAtScale and share Unzoomed, from which the window's size is worked out again.
 */
#include "draw3d.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QScreen>
#include <algorithm>

#include "formfont.h"
#include "image.h"
#include "paneldesign.h"
#include "picturecommands.h"
#include "picturescale.h"
#include "viewzoom.h"

namespace {

QFrame* MakePanel(QWidget* Parent) {
  auto* panel = new QFrame(Parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Light, Qt::white);
  palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
  panel->setPalette(palette);
  return panel;
}

}  // namespace

TDraw3D::TDraw3D(QWidget* Parent)
    : QWidget(Parent, Qt::Window),
      Panel(MakePanel(this)),
      Image(new TImage(Panel)) {
  setWindowTitle(QString::fromUtf8(ViewWindowForm.Title));
  setFont(FormFont(QString::fromUtf8(FormFontFamily), FormFontHeight));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  Panel->setObjectName(QStringLiteral("Panel"));
  Image->setObjectName(QStringLiteral("Image"));
  Image->Picture = &View.Bitmap;
  Image->setAccessibleName(QString::fromUtf8(PictureDesign.Name));
  Image->setAccessibleDescription(QString::fromUtf8(PictureDesign.Description));
  View.LineLog = &Lines;
  new TPictureCommands(this, View.Bitmap, Lines);
  new TViewZoom(this);

  move(ViewWindowForm.Left, ViewWindowForm.Top);
  resize(ViewWindowForm.ClientWidth, ViewWindowForm.ClientHeight);
  // A hidden widget gets its resize event only when shown, so the first layout is made here.
  Align();
}

void TDraw3D::Align() {
  if (PanelFillsWindow) Panel->setGeometry(rect());
  if (ImageFillsPanel) Image->setGeometry(Panel->contentsRect());
}

void TDraw3D::SetImageSize(int W, int H) {
  View.SetImageSize(W, H);
  FitWidgetsToPicture();
}

void TDraw3D::PrepareFreshView() {
  ::PrepareFreshView(View);
  FitWidgetsToPicture();
}

void TDraw3D::FitWidgetsToPicture() {
  const int W = View.ImageWidth() * Scale(), H = View.ImageHeight() * Scale();
  PanelFillsWindow = false;
  Panel->resize(W, H);
  ImageFillsPanel = false;
  Image->resize(W, H);
  Image->show();
  Align();
}

int TDraw3D::Scale() const { return Image->Scale; }

// An invalid Unzoomed means zoom 1 in a normal window, where the actual size is the answer.
QSize TDraw3D::ClientSize() const { return Unzoomed.isValid() ? Unzoomed : size(); }

int TDraw3D::MostScale() const {
  const QSize client = ClientSize();
  const QRect room = screen()->availableGeometry();
  return std::max(1, FittingScale(room.width(), room.height(), client.width(), client.height()));
}

void TDraw3D::SetScale(int NewScale) {
  // At full screen the screen decides.
  if (ShownFullScreen) return;
  NewScale = std::clamp(NewScale, 1, MostScale());
  if (NewScale != Scale()) ShowAtScale(NewScale);
}

void TDraw3D::ShowAtScale(int NewScale) {
  // Taken once, on leaving zoom 1, so that steps do not compound: a 400 x 300 window becomes 800 x
  // 600 at 2 and 1200 x 900 at 3. Back at 1 it is dropped, and ClientSize follows the window
  // again.
  if (!Unzoomed.isValid()) Unzoomed = size();
  Image->Scale = NewScale;
  FitWidgetsToPicture();
  if (!ShownFullScreen) {
    resize(Unzoomed * NewScale);
    if (NewScale == 1) Unzoomed = QSize();
  }
  Image->update();
}

void TDraw3D::SetFullScreen(bool On) {
  if (On == ShownFullScreen) return;
  // Set before the window changes, because resizeEvent reads it: going in, it fits the picture to
  // the screen; coming out, it must leave the zoom alone.
  ShownFullScreen = On;
  if (On) {
    ScaleBeforeFullScreen = Scale();
    PlaceBeforeFullScreen = pos();
    if (!Unzoomed.isValid()) Unzoomed = size();
    showFullScreen();
    // Where no window manager takes the request, the window takes the
    // screen and comes above the panel itself; where one does, this is
    // what it does too.
    setGeometry(screen()->geometry());
    raise();
  } else {
    // Undoes the centring done by resizeEvent.
    Panel->move(0, 0);
    showNormal();
    move(PlaceBeforeFullScreen);
    ShowAtScale(ScaleBeforeFullScreen);
  }
}

void TDraw3D::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (ShownFullScreen) {
    // The largest zoom the screen holds, centred.
    const QSize picture(View.ImageWidth(), View.ImageHeight());
    // At full screen ShowAtScale does not resize the window, so this does not set off another
    // resize. It must come before the centring, which needs Panel's new size.
    ShowAtScale(std::max(1, FittingScale(width(), height(), picture.width(), picture.height())));
    Panel->move((width() - Panel->width()) / 2, (height() - Panel->height()) / 2);
  }
  Align();
}

void TDraw3D::closeEvent(QCloseEvent* Event) {
  Event->accept();
  // Ends the event loop even while another window, such as the control panel, is open.
  QCoreApplication::exit(0);
}
