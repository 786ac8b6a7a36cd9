#include "controlpanel.h"

#include <QAccessible>
#include <QKeySequence>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShortcut>

#include "button.h"
#include "draw3d.h"
#include "edit.h"
#include "editcommands.h"
#include "faultreport.h"
#include "formfont.h"
#include "image.h"
#include "paneldesign.h"
#include "patchsource.h"
#include "pictureturn.h"
#include "processhalt.h"
#include "readoutedit.h"
#include "spinedit.h"

TDraw3D* Draw3D = nullptr;

namespace {

QWidget* Make(const TControlDesign& Design, QWidget* Parent) {
  const QString text = QString::fromUtf8(Design.Text);
  switch (Design.Kind) {
    case TControlKind::Button: return new TButton(text, Parent);
    case TControlKind::Edit: return new TEdit(text, Parent);
    case TControlKind::Readout: return new TReadoutEdit(text, Parent);
    case TControlKind::Spin: return new TSpinEdit(AngleRange, text, Parent);
    case TControlKind::Label: break;
  }
  auto* label = new QLabel(text, Parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(FormFont(QString::fromUtf8(Design.FontFamily), Design.FontHeight));
  return label;
}

// The control named Name, made and placed as the design table says.
template <typename TWidget>
TWidget* Build(const char* Name, QWidget* Parent) {
  const TControlDesign& design = PanelControl(Name);
  auto* widget = qobject_cast<TWidget*>(Make(design, Parent));
  Q_ASSERT(widget);
  widget->setObjectName(QLatin1String(design.Name));
  widget->setGeometry(design.Left, design.Top, design.Width, design.Height);
  widget->setAccessibleName(QString::fromUtf8(design.AccessibleName));
  widget->setAccessibleDescription(QString::fromUtf8(design.Description));
  return widget;
}

TPanelField FieldAt(int Index) { return static_cast<TPanelField>(Index); }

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
  setWindowTitle(QString::fromUtf8(PanelWindow.Title));
  setFont(FormFont(QString::fromUtf8(FormFontFamily), FormFontHeight));
  move(PanelWindow.Left, PanelWindow.Top);
  resize(PanelWindow.ClientWidth, PanelWindow.ClientHeight);

  for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    label->setFont(FontFitting(label->font(), label->text(), label->width()));

  EditY2->setEnabled(false);
  QWidget* previous = nullptr;
  for (const TControlDesign& design : PanelControls()) {
    if (design.Kind == TControlKind::Label) continue;
    QWidget* control = findChild<QWidget*>(QLatin1String(design.Name));
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
  Start_Button->setFocus();

  connect(Start_Button, &TButton::clicked, this, &TControl_Panel::Construction);
  connect(Exit_Button, &TButton::clicked, this, &TControl_Panel::Exit);

  SetDraw3D();

  for (int i = 0; i < PanelFieldCount; ++i) {
    const TPanelField field = FieldAt(i);
    auto* edit = findChild<TEdit*>(QLatin1String(ControlNameOf(field)));
    Edits[i] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, field] { Typed(field); });
    if (auto* spin = qobject_cast<TSpinEdit*>(edit)) {
      connect(spin, &TSpinEdit::StepAsked, this, [this, field, spin](int Direction) {
        const TPanelOutcome outcome = Controller->Step(field, Direction);
        if (outcome.EndGesture) spin->EndRepeat();
        Show(outcome);
      });
      connect(spin, &TEdit::OnExit, this, [this, field] { Show(Controller->Left(field)); });
    } else {
      connect(edit, &TEdit::OnExit, this, [this, field] { SetY2(field); });
    }
  }

  // Ctrl+Q in either window does what "Exit" does, as in any desktop
  // program; the view window outlives a closed panel, so it has its own.
  for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(Draw3D)})
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), window), &QShortcut::activated,
            this, &TControl_Panel::Exit);
}

TControl_Panel::~TControl_Panel() {
  // The view window's turn asks the controller until the window is gone.
  Draw3D = nullptr;
  ViewWindow.reset();
  Controller.reset();
}

void TControl_Panel::SetDraw3D() {
  ViewWindow = std::make_unique<TDraw3D>();
  Draw3D = ViewWindow.get();
  Draw3D->setWindowTitle(QString::fromUtf8(ViewWindowShown.Title));
  Draw3D->resize(ViewWindowShown.ClientWidth, ViewWindowShown.ClientHeight);
  Draw3D->PrepareFreshView();
  Draw3D->move(ViewWindowShown.Left, ViewWindowShown.Top);
  Draw3D->show();
  Controller = std::make_unique<TPanel>(Draw3D->View);
  new TPictureTurn(Draw3D, Draw3D->Image, *Controller,
                   [this](const TPanelOutcome& Outcome) { Show(Outcome); });
  Patches = new TPatchSource(Draw3D, [this] { return Controller->Data(); });
  EditCommands = new TEditCommands(Draw3D, *Controller,
                                   [this](const TPanelOutcome& Outcome) { Show(Outcome); });
  // Undo and redo of the data set from the panel too, on the view window's
  // commands' keys, outside a text box: an edit takes these keys for its
  // own undo first.
  addActions({EditCommands->UndoAction, EditCommands->RedoAction});
  connect(Patches, &TPatchSource::Opened, this, &TControl_Panel::UseData);
  connect(Patches, &TPatchSource::Saved, this, &TControl_Panel::UseData);
}

QLineEdit* TControl_Panel::Control(TPanelField Field) const {
  return Edits[static_cast<int>(Field)];
}

void TControl_Panel::Typed(TPanelField Field) {
  if (!Writing) Show(Controller->Typed(Field, Control(Field)->text().toStdString()));
}

void TControl_Panel::SetY2(TPanelField Field) {
  // Fitted to the window's client area, not to the picture, at zoom 1.
  const QSize client = Draw3D->ClientSize();
  Controller->ViewWindowSized(client.width(), client.height());
  Show(Controller->Left(Field));
}

void TControl_Panel::Construction() {
  if (!Patches->Start()) return;  // a patch file that does not read
  Show(Controller->Start(Patches->TakeRead()));
}

void TControl_Panel::UseData() {
  const std::optional<TPatchData> read = Patches->TakeRead();
  if (!read) return;
  const TPanelOutcome outcome = Controller->UseData(*read);
  // Drawn as "Start" draws it: the file is watched from now on, as after
  // "Start" (reading it again finds it as it was just read).
  if (outcome.PictureChanged) Patches->Start();
  Show(outcome);
}

void TControl_Panel::Exit() { Show(Controller->Exit()); }

void TControl_Panel::Show(const TPanelOutcome& Outcome) {
  {
    const QScopedValueRollback<bool> writing(Writing, true);
    for (int i = 0; i < PanelFieldCount; ++i) {
      const TPanelField field = FieldAt(i);
      if (!Outcome.TextChanged(field)) continue;
      const QString text = QString::fromStdString(Controller->Text(field));
      if (Control(field)->text() != text) Control(field)->setText(text);
    }
  }
  // The marks over the picture go with it; marks alone repaint it too.
  if (Outcome.PictureChanged || Outcome.MarksChanged) {
    Draw3D->Image->Marks = Controller->Marks();
    // A handler that faulted stopped part way; what it drew shows at the
    // next paint.
    if (Outcome.Faults.empty())
      Draw3D->Image->Refresh();
    else
      Draw3D->Image->update();
  }
  EditCommands->Refresh();
  if (!Outcome.Announcement.empty()) {
    // The view window's description carries what a screen reader is to hear.
    Draw3D->setAccessibleDescription(QString::fromStdString(Outcome.Announcement));
    QAccessibleEvent changed(Draw3D, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }
  for (FloatFaultKind fault : Outcome.Faults) ReportFault(FloatFault(fault));
  if (Outcome.Ended) {
    Draw3D->hide();
    Halt(0);
  }
}
