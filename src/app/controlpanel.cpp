#include "controlpanel.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <utility>

#include "button.h"
#include "draw3d.h"
#include "edit.h"
#include "faultreport.h"
#include "formfont.h"
#include "image.h"
#include "patch.h"
#include "pictureturn.h"
#include "processhalt.h"
#include "readoutedit.h"
#include "spinedit.h"
#include "worldwindow.h"

TControl_Panel* Control_Panel = nullptr;
TDraw3D* Draw3D = nullptr;
TPatchModel PatchModel;

namespace {

constexpr const char* DesignFamily = "MS Sans Serif";

template <typename TWidget>
TWidget* Place(TWidget* Widget, int Left, int Top, int Width, int Height, const QString& Name,
               const QString& Description) {
  Widget->setGeometry(Left, Top, Width, Height);
  Widget->setAccessibleName(Name);
  Widget->setAccessibleDescription(Description);
  return Widget;
}

QLabel* Label(const QString& Text, const QFont& Font, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(Font);
  return label;
}

QLabel* Caption(const QString& Text, QWidget* Parent) {
  return Label(Text, FormFont(DesignFamily, 15), Parent);
}

std::string Std(const QString& Text) { return Text.toStdString(); }

}  // namespace

TControl_Panel::TControl_Panel(QWidget* Parent)
    : QWidget(Parent),
      Start_Button(Place(new TButton(QStringLiteral("Start"), this), 197, 85, 39, 20,
                         QStringLiteral("Start"),
                         QStringLiteral("Builds both patches from the panel and draws them"))),
      StaticText10(Place(Caption(QStringLiteral("Viewing Angles"), this), 7, 7, 96, 20,
                         QStringLiteral("Viewing Angles"),
                         QStringLiteral("Heading of the two viewing angles"))),
      StaticText14(Place(Caption(QStringLiteral("Scale"), this), 167, 7, 39, 20,
                         QStringLiteral("Scale"),
                         QStringLiteral("Heading of the world window shown in the picture"))),
      StaticText15(Place(Caption(QStringLiteral("x ="), this), 167, 33, 20, 20,
                         QStringLiteral("x ="), QStringLiteral("Label of the x bounds"))),
      StaticText16(Place(Caption(QStringLiteral("y ="), this), 167, 59, 21, 20,
                         QStringLiteral("y ="), QStringLiteral("Label of the y bounds"))),
      EditX1(Place(new TEdit(QStringLiteral("-300"), this), 193, 33, 40, 21,
                   QStringLiteral("Left x bound"),
                   QStringLiteral("World x at the left edge of the picture"))),
      EditX2(Place(new TEdit(QStringLiteral("300"), this), 239, 33, 39, 21,
                   QStringLiteral("Right x bound"),
                   QStringLiteral("World x at the right edge of the picture"))),
      EditY1(Place(new TEdit(QStringLiteral("-300"), this), 193, 59, 40, 21,
                   QStringLiteral("Bottom y bound"),
                   QStringLiteral("World y at the bottom edge of the picture"))),
      EditY2(Place(new TReadoutEdit(QStringLiteral("306"), this), 239, 59, 39, 21,
                   QStringLiteral("Top y bound"),
                   QStringLiteral("World y at the top edge, computed so that x and y have the "
                                  "same scale; read only"))),
      Exit_Button(Place(new TButton(QStringLiteral("Exit"), this), 242, 85, 40, 20,
                        QStringLiteral("Exit"), QStringLiteral("Closes Quiltmere"))),
      StaticText4(Place(Caption(QStringLiteral("Horizont. Angle"), this), 7, 33, 94, 20,
                        QStringLiteral("Horizont. Angle"),
                        QStringLiteral("Label of the horizontal angle"))),
      StaticText5(Place(Caption(QStringLiteral("Vertical Angle"), this), 7, 59, 87, 20,
                        QStringLiteral("Vertical Angle"),
                        QStringLiteral("Label of the vertical angle"))),
      StaticText11(Place(Label(QStringLiteral("\u2220"), FormFont(QStringLiteral("Symbol"), 9),
                               this),
                         7, 84, 11, 15, QStringLiteral("Angle sign"),
                         QStringLiteral("Marks the note on the angles"))),
      StaticText12(Place(Label(QStringLiteral("Angles 1\u00b0 to 89\u00b0"),
                               FormFont(QStringLiteral("Small Fonts"), 9), this),
                         20, 84, 74, 15, QStringLiteral("Angles 1\u00b0 to 89\u00b0"),
                         QStringLiteral("The arrows and the Up and Down keys keep each angle "
                                        "between 1 and 89 degrees"))),
      SpinEditAlfa(Place(new TSpinEdit(MinAngle, MaxAngle, 5, 20, this), 104, 32, 49, 22,
                         QStringLiteral("Horizontal angle"),
                         QStringLiteral("Horizontal viewing angle in degrees, turned from the x "
                                        "axis towards the y axis; every change redraws"))),
      SpinEditBeta(Place(new TSpinEdit(MinAngle, MaxAngle, 5, 30, this), 104, 56, 49, 22,
                         QStringLiteral("Vertical angle"),
                         QStringLiteral("Vertical viewing angle in degrees, the elevation; "
                                        "every change redraws"))) {
  Control_Panel = this;

  // Named like their fields, so they can be found by name.
  const std::pair<QWidget*, const char*> names[] = {
      {Start_Button, "Start_Button"}, {StaticText10, "StaticText10"},
      {StaticText14, "StaticText14"}, {StaticText15, "StaticText15"},
      {StaticText16, "StaticText16"}, {EditX1, "EditX1"},
      {EditX2, "EditX2"},             {EditY1, "EditY1"},
      {EditY2, "EditY2"},             {Exit_Button, "Exit_Button"},
      {StaticText4, "StaticText4"},   {StaticText5, "StaticText5"},
      {StaticText11, "StaticText11"}, {StaticText12, "StaticText12"},
      {SpinEditAlfa, "SpinEditAlfa"}, {SpinEditBeta, "SpinEditBeta"},
  };
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

  setWindowTitle(QStringLiteral("Quiltmere - Control Panel"));
  setFont(FormFont(DesignFamily, 10));
  move(45, 89);
  resize(298, 113);

  for (QLabel* label : {StaticText10, StaticText14, StaticText15, StaticText16, StaticText4,
                        StaticText5, StaticText11, StaticText12})
    label->setFont(FontFitting(label->font(), label->text(), label->width()));

  EditY2->setEnabled(false);
  setTabOrder(Start_Button, EditX1);
  setTabOrder(EditX1, EditX2);
  setTabOrder(EditX2, EditY1);
  setTabOrder(EditY1, EditY2);
  setTabOrder(EditY2, Exit_Button);
  setTabOrder(Exit_Button, SpinEditAlfa);
  setTabOrder(SpinEditAlfa, SpinEditBeta);
  Start_Button->setFocus();

  connect(Start_Button, &TButton::clicked, this, &TControl_Panel::Construction);
  connect(Exit_Button, &TButton::clicked, this, &TControl_Panel::Exit);
  for (TEdit* edit : {EditX1, EditX2, EditY1})
    connect(edit, &TEdit::OnExit, this, &TControl_Panel::SetY2);
  // Attached after the initial values, so start-up draws nothing.
  for (TSpinEdit* spin : {SpinEditAlfa, SpinEditBeta})
    connect(spin, &TSpinEdit::OnChange, this, &TControl_Panel::ChangeView);

  SetDraw3D();

  // Ctrl+Q in either window does what "Exit" does, as in any desktop
  // program; the view window outlives a closed panel, so it has its own.
  for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(Draw3D)})
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), window), &QShortcut::activated,
            this, &TControl_Panel::Exit);
}

TControl_Panel::~TControl_Panel() {
  Draw3D = nullptr;
  ViewWindow.reset();
  Control_Panel = nullptr;
}

void TControl_Panel::SetDraw3D() {
  ViewWindow = std::make_unique<TDraw3D>();
  Draw3D = ViewWindow.get();
  Draw3D->setWindowTitle(QStringLiteral("Quiltmere of Beziere Bicubic Plane"));
  Draw3D->resize(500, 505);
  Draw3D->PrepareFreshView();
  Draw3D->move(350, 90);
  Draw3D->show();
  new TPictureTurn(Draw3D, Draw3D->Image, [this] { return TurnableView(); },
                   [this](TViewAngles To) { TurnTo(To); });
}

void TControl_Panel::SetY2() {
  try {
    // Fitted to the window's client area, not to the picture.
    EditY2->setText(QString::fromStdString(SetY2Bounds(Std(EditX1->text()), Std(EditX2->text()),
                                                       Std(EditY1->text()), Draw3D->width(),
                                                       Draw3D->height(), Draw3D->View)));
  } catch (const FloatFault& Fault) {
    Report(Fault);
  }
}

void TControl_Panel::Exit() {
  Draw3D->hide();
  Halt(0);
}

void TControl_Panel::Construction() {
  try {
    LoadPatches();
    GridsBuilt = true;
    DrawPicture();
  } catch (const FloatFault& Fault) {
    Report(Fault);
  }
}

void TControl_Panel::ChangeView() {
  try {
    ReadAngles(Std(SpinEditAlfa->text()), Std(SpinEditBeta->text()), PatchModel);
    DrawPicture();
  } catch (const FloatFault& Fault) {
    Report(Fault);
  }
}

std::optional<TViewAngles> TControl_Panel::TurnableView() const {
  if (!GridsBuilt) return std::nullopt;
  return TViewAngles{SpinEditAlfa->Value(), SpinEditBeta->Value()};
}

void TControl_Panel::TurnTo(TViewAngles To) {
  if (SpinEditAlfa->Value() != To.Alfa) SpinEditAlfa->setText(QString::number(To.Alfa));
  if (SpinEditBeta->Value() != To.Beta) SpinEditBeta->setText(QString::number(To.Beta));
}

// The same picture "Start" draws in the render tool, then shown at once.
void TControl_Panel::DrawPicture() {
  DrawBothPatches(Draw3D->View, PatchModel.Patch1, PatchModel.Patch2, PatchModel.Alfa,
                  PatchModel.Beta);
  Draw3D->Image->repaint();
}

void TControl_Panel::Report(const FloatFault& Fault) {
  // The handler stopped part way; what it drew shows at the next paint.
  Draw3D->Image->update();
  ReportFault(Fault);
}

TPanelTexts TControl_Panel::Texts() const {
  TPanelTexts texts;
  texts.X1 = Std(EditX1->text());
  texts.X2 = Std(EditX2->text());
  texts.Y1 = Std(EditY1->text());
  texts.Y2 = Std(EditY2->text());
  texts.Alfa = Std(SpinEditAlfa->text());
  texts.Beta = Std(SpinEditBeta->text());
  return texts;
}

void LoadPatches() { ::LoadPatches(Control_Panel->Texts(), Draw3D->View, PatchModel); }
