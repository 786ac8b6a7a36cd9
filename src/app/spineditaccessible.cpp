#include "spineditaccessible.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "spinedit.h"

namespace {

class TSpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
  explicit TSpinEditAccessible(TSpinEdit* Edit) : QAccessibleWidget(Edit, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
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

private:
  TSpinEdit* Edit() const { return static_cast<TSpinEdit*>(widget()); }
};

}  // namespace

QAccessibleInterface* SpinEditAccessibleFactory(const QString& ClassName, QObject* Object) {
  if (ClassName == QLatin1String("TSpinEdit"))
    if (auto* edit = qobject_cast<TSpinEdit*>(Object)) return new TSpinEditAccessible(edit);
  return nullptr;
}
