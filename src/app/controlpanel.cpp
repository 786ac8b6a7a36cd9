#include "controlpanel.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <algorithm>
#include <cstring>

#include "button.h"
#include "draw3d.h"
#include "edit.h"
#include "faultreport.h"
#include "formfont.h"
#include "image.h"
#include "patch.h"
#include "patchsource.h"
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

enum class TKind { Button, Label, Edit, Readout, Spin };

// One control of the panel as designed. Text is a button's caption, a
// label's text, an edit's initial text or a spin edit's initial value.
struct TControlDesign {
  const char* Name;  // the field's name, and the control's object name
  TKind Kind;
  int Left, Top, Width, Height;
  const char* Text;
  const char* AccessibleName;
  const char* Description;  // the accessible description
  const char* FontFamily = DesignFamily;  // labels only
  int FontHeight = 15;
};

// In the order of the fields; the controls that take the focus are in Tab
// order.
const TControlDesign Controls[] = {
    {"Start_Button", TKind::Button, 197, 85, 39, 20, "Start", "Start",
     "Builds both patches from the panel and draws them"},
    {"StaticText10", TKind::Label, 7, 7, 96, 20, "Viewing Angles", "Viewing Angles",
     "Heading of the two viewing angles"},
    {"StaticText14", TKind::Label, 167, 7, 39, 20, "Scale", "Scale",
     "Heading of the world window shown in the picture"},
    {"StaticText15", TKind::Label, 167, 33, 20, 20, "x =", "x =", "Label of the x bounds"},
    {"StaticText16", TKind::Label, 167, 59, 21, 20, "y =", "y =", "Label of the y bounds"},
    {"EditX1", TKind::Edit, 193, 33, 40, 21, "-300", "Left x bound",
     "World x at the left edge of the picture"},
    {"EditX2", TKind::Edit, 239, 33, 39, 21, "300", "Right x bound",
     "World x at the right edge of the picture"},
    {"EditY1", TKind::Edit, 193, 59, 40, 21, "-300", "Bottom y bound",
     "World y at the bottom edge of the picture"},
    {"EditY2", TKind::Readout, 239, 59, 39, 21, "306", "Top y bound",
     "World y at the top edge, computed so that x and y have the same scale; read only"},
    {"Exit_Button", TKind::Button, 242, 85, 40, 20, "Exit", "Exit", "Closes Quiltmere"},
    {"StaticText4", TKind::Label, 7, 33, 94, 20, "Horizont. Angle", "Horizont. Angle",
     "Label of the horizontal angle"},
    {"StaticText5", TKind::Label, 7, 59, 87, 20, "Vertical Angle", "Vertical Angle",
     "Label of the vertical angle"},
    {"StaticText11", TKind::Label, 7, 84, 11, 15, "\u2220", "Angle sign",
     "Marks the note on the angles", "Symbol", 9},
    {"StaticText12", TKind::Label, 20, 84, 74, 15, "Angles 1\u00b0 to 89\u00b0",
     "Angles 1\u00b0 to 89\u00b0",
     "The arrows and the Up and Down keys keep each angle between 1 and 89 degrees",
     "Small Fonts", 9},
    {"SpinEditAlfa", TKind::Spin, 104, 32, 49, 22, "20", "Horizontal angle",
     "Horizontal viewing angle in degrees, turned from the x axis towards the y axis; every "
     "change redraws"},
    {"SpinEditBeta", TKind::Spin, 104, 56, 49, 22, "30", "Vertical angle",
     "Vertical viewing angle in degrees, the elevation; every change redraws"},
};

QWidget* Make(const TControlDesign& Design, QWidget* Parent) {
  const QString text = QString::fromUtf8(Design.Text);
  switch (Design.Kind) {
    case TKind::Button: return new TButton(text, Parent);
    case TKind::Edit: return new TEdit(text, Parent);
    case TKind::Readout: return new TReadoutEdit(text, Parent);
    case TKind::Spin:
      return new TSpinEdit(MinAngle, MaxAngle, AngleIncrement, text.toInt(), Parent);
    case TKind::Label: break;
  }
  auto* label = new QLabel(text, Parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(FormFont(QString::fromUtf8(Design.FontFamily), Design.FontHeight));
  return label;
}

// The control of the field Name, made and placed as the table says.
template <typename TWidget>
TWidget* Build(const char* Name, QWidget* Parent) {
  const auto design = std::find_if(std::begin(Controls), std::end(Controls),
                                   [&](const TControlDesign& d) { return !std::strcmp(d.Name, Name); });
  Q_ASSERT(design != std::end(Controls));
  auto* widget = qobject_cast<TWidget*>(Make(*design, Parent));
  Q_ASSERT(widget);
  widget->setObjectName(QLatin1String(design->Name));
  widget->setGeometry(design->Left, design->Top, design->Width, design->Height);
  widget->setAccessibleName(QString::fromUtf8(design->AccessibleName));
  widget->setAccessibleDescription(QString::fromUtf8(design->Description));
  return widget;
}

std::string Std(const QString& Text) { return Text.toStdString(); }

}  // namespace

TControl_Panel::TControl_Panel(QWidget* Parent)
    : QWidget(Parent),
      Start_Button(Build<TButton>("Start_Button", this)),
      StaticText10(Build<QLabel>("StaticText10", this)),
      StaticText14(Build<QLabel>("StaticText14", this)),
      StaticText15(Build<QLabel>("StaticText15", this)),
      StaticText16(Build<QLabel>("StaticText16", this)),
      EditX1(Build<TEdit>("EditX1", this)),
      EditX2(Build<TEdit>("EditX2", this)),
      EditY1(Build<TEdit>("EditY1", this)),
      EditY2(Build<TReadoutEdit>("EditY2", this)),
      Exit_Button(Build<TButton>("Exit_Button", this)),
      StaticText4(Build<QLabel>("StaticText4", this)),
      StaticText5(Build<QLabel>("StaticText5", this)),
      StaticText11(Build<QLabel>("StaticText11", this)),
      StaticText12(Build<QLabel>("StaticText12", this)),
      SpinEditAlfa(Build<TSpinEdit>("SpinEditAlfa", this)),
      SpinEditBeta(Build<TSpinEdit>("SpinEditBeta", this)) {
  Control_Panel = this;

  setWindowTitle(QStringLiteral("Quiltmere - Control Panel"));
  setFont(FormFont(DesignFamily, 10));
  move(45, 89);
  resize(298, 113);

  for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    label->setFont(FontFitting(label->font(), label->text(), label->width()));

  EditY2->setEnabled(false);
  QWidget* previous = nullptr;
  for (const TControlDesign& design : Controls) {
    if (design.Kind == TKind::Label) continue;
    QWidget* control = findChild<QWidget*>(QLatin1String(design.Name));
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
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
  Patches = new TPatchSource(Draw3D);
  connect(Patches, &TPatchSource::Saved, this, &TControl_Panel::Construction);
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
  if (!Patches->Start()) return;  // a patch file that does not read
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
  if (const auto text = TurnedAngleText(Std(SpinEditAlfa->text()), To.Alfa, SpinEditAlfa->Range()))
    SpinEditAlfa->setText(QString::fromStdString(*text));
  if (const auto text = TurnedAngleText(Std(SpinEditBeta->text()), To.Beta, SpinEditBeta->Range()))
    SpinEditBeta->setText(QString::fromStdString(*text));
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

void LoadPatches() {
  ::LoadPatches(Control_Panel->Texts(), Draw3D->View, PatchModel, Control_Panel->Patches->Data());
}
