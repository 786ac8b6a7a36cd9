#include "draw3d.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>

#include "formfont.h"
#include "image.h"
#include "paneldesign.h"
#include "picturecommands.h"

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
      Image(new TImage(Panel)),
      MemoryImage(new TImage(Panel)) {
  setWindowTitle(QString::fromUtf8(ViewWindowForm.Title));
  setFont(FormFont(QString::fromUtf8(FormFontFamily), FormFontHeight));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  Panel->setObjectName(QStringLiteral("Panel"));
  Image->setObjectName(QStringLiteral("Image"));
  MemoryImage->setObjectName(QStringLiteral("MemoryImage"));
  Image->Picture = &View.Bitmap;
  Image->setAccessibleName(QString::fromUtf8(PictureDesign.Name));
  Image->setAccessibleDescription(QString::fromUtf8(PictureDesign.Description));
  MemoryImage->hide();
  View.LineLog = &Lines;
  new TPictureCommands(this, View.Bitmap, Lines);

  move(ViewWindowForm.Left, ViewWindowForm.Top);
  resize(ViewWindowForm.ClientWidth, ViewWindowForm.ClientHeight);
  Align();
}

void TDraw3D::Align() {
  if (PanelFillsWindow) Panel->setGeometry(rect());
  if (ImageFillsPanel) Image->setGeometry(Panel->contentsRect());
  MemoryImage->setGeometry(Panel->contentsRect());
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
  const int W = View.ImageWidth(), H = View.ImageHeight();
  PanelFillsWindow = false;
  Panel->resize(W, H);
  ImageFillsPanel = false;
  Image->resize(W, H);
  Image->show();
  Align();
}

void TDraw3D::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Align();
}

void TDraw3D::closeEvent(QCloseEvent* Event) {
  Event->accept();
  QCoreApplication::exit(0);
}
