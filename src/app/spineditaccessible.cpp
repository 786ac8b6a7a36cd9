#include "spineditaccessible.h"

#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "spinedit.h"

namespace {

// A spin box whose value is the text read as a whole number, and whose text
// is read and edited as the line of text it is: it can differ from the value
// ("020", "abc"), and that text is what the panel shows.
class TSpinEditAccessible : public QAccessibleWidget,
                            public QAccessibleValueInterface,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
  explicit TSpinEditAccessible(TSpinEdit* Edit) : QAccessibleWidget(Edit, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType Type) override {
    switch (Type) {
    case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
      return static_cast<QAccessibleEditableTextInterface*>(this);
    default: return QAccessibleWidget::interface_cast(Type);
    }
  }

  QString text(QAccessible::Text Kind) const override {
    if (Kind == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(Kind);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    return s;
  }

  QVariant currentValue() const override { return Edit()->Value(); }
  // Held to the limits, like a step; the picture follows the text.
  void setCurrentValue(const QVariant& Value) override { Edit()->SetValue(Value.toLongLong()); }
  QVariant maximumValue() const override { return Edit()->Range.MaxValue; }
  QVariant minimumValue() const override { return Edit()->Range.MinValue; }
  QVariant minimumStepSize() const override { return Edit()->Range.Increment; }

  // The text, its one selection and the cursor.
  QString text(int Start, int End) const override { return Edit()->text().mid(Start, End - Start); }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void selection(int Index, int* Start, int* End) const override {
    const bool shown = Index == 0 && Edit()->hasSelectedText();
    *Start = shown ? Edit()->selectionStart() : 0;
    *End = shown ? Edit()->selectionEnd() : 0;
  }
  void addSelection(int Start, int End) override { setSelection(0, Start, End); }
  void removeSelection(int Index) override {
    if (Index == 0) Edit()->deselect();
  }
  void setSelection(int Index, int Start, int End) override {
    if (Index == 0) Edit()->setSelection(Start, End - Start);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int Position) override { Edit()->setCursorPosition(Position); }
  int offsetAtPoint(const QPoint& Point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(Point));
  }
  // Where each character sits is the edit's own layout, which it does not
  // tell: no rectangle is given.
  QRect characterRect(int) const override { return {}; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int Offset, int* Start, int* End) const override {
    *Start = *End = Offset;
    return {};
  }

  // An edit by an assistive tool replaces the text in one change, as a
  // paste does, and redraws the same way.
  void deleteText(int Start, int End) override { replaceText(Start, End, {}); }
  void insertText(int Offset, const QString& Text) override { replaceText(Offset, Offset, Text); }
  void replaceText(int Start, int End, const QString& Text) override {
    if (!Edit()->isReadOnly()) Edit()->setText(Edit()->text().replace(Start, End - Start, Text));
  }

private:
  TSpinEdit* Edit() const { return static_cast<TSpinEdit*>(widget()); }
};

}  // namespace

QAccessibleInterface* SpinEditAccessibleFactory(const QString& ClassName, QObject* Object) {
  if (ClassName == QLatin1String("TSpinEdit"))
    if (auto* edit = qobject_cast<TSpinEdit*>(Object)) return new TSpinEditAccessible(edit);
  return nullptr;
}
