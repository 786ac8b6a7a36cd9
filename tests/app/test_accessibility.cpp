// What assistive technology reads from the panel and the view window.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTest>
#include <memory>

#include "pictures.h"
#include "program_test.h"

// Finds the panel's controls by object name and checks them through Qt's accessibility interfaces,
// in both directions: changes to a control must show in what is read, and changes made through the
// interface must reach the control.
class TAccessibilityTest : public TProgramTest {
  Q_OBJECT

  QAccessibleInterface* Read(const QString& Name) const {
    // Null for a name the panel doesn't have, so a renamed control fails the check on the result.
    QWidget* control = Panel().findChild<QWidget*>(Name);
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
  }

private slots:
  void everyControlIsNamedAndDescribed_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    // Each row is tagged with the control's object name, which a failure then reports. The spoken
    // name is decoded as UTF-8 because one of them holds a degree sign.
    auto row = [](const char* control, const char* name, QAccessible::Role role) {
      QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(name) << role;
    };
    row("Start_Button", "Start", QAccessible::Button);
    row("Exit_Button", "Exit", QAccessible::Button);
    row("EditX1", "Left x bound", QAccessible::EditableText);
    row("EditX2", "Right x bound", QAccessible::EditableText);
    row("EditY1", "Bottom y bound", QAccessible::EditableText);
    row("EditY2", "Top y bound", QAccessible::EditableText);
    row("SpinEditAlfa", "Horizontal angle", QAccessible::SpinBox);
    row("SpinEditBeta", "Vertical angle", QAccessible::SpinBox);
    row("StaticText10", "Viewing Angles", QAccessible::StaticText);
    row("StaticText14", "Scale", QAccessible::StaticText);
    row("StaticText15", "x =", QAccessible::StaticText);
    row("StaticText16", "y =", QAccessible::StaticText);
    row("StaticText4", "Horizont. Angle", QAccessible::StaticText);
    row("StaticText5", "Vertical Angle", QAccessible::StaticText);
    row("StaticText11", "Angle sign", QAccessible::StaticText);
    row("StaticText12", "Angles 1° to 89°", QAccessible::StaticText);
  }
  void everyControlIsNamedAndDescribed() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QAccessibleInterface* read = Read(control);
    QVERIFY(read && read->isValid());
    QCOMPARE(read->text(QAccessible::Name), name);
    QCOMPARE(read->role(), role);
    // The description's wording is left free; it just has to be there.
    QVERIFY(!read->text(QAccessible::Description).isEmpty());
  }

  // Read as "Horizontal angle, spin box, 20", and following the text.
  void spinEditReadsAsASpinBox() {
    QAccessibleInterface* read = Read(QStringLiteral("SpinEditAlfa"));
    QVERIFY(read);
    QCOMPARE(read->text(QAccessible::Value), QStringLiteral("20"));
    QAccessibleValueInterface* value = read->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 20);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 89);
    // One step is 5 degrees, so a step up from 20 leads to 25.
    QCOMPARE(value->minimumStepSize().toInt(), 5);
    QVERIFY(read->state().focusable);
    QVERIFY(read->state().editable);

    // The interface objects fetched above are read again on purpose: they must follow the control
    // and not keep the value they had at first.
    Panel().SpinEditAlfa->setText(QStringLiteral("35"));
    QCOMPARE(read->text(QAccessible::Value), QStringLiteral("35"));
    QCOMPARE(value->currentValue().toInt(), 35);

    // Setting the value through the interface changes the text, held to the
    // limits.
    value->setCurrentValue(40);
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("40"));
    value->setCurrentValue(120);
    // 120 lies above the maximum of 89, so the text ends at the limit and not at the number asked
    // for.
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("89"));
  }

  // The text as the panel shows it, also where it is not the value; an
  // assistive tool's edit replaces it in one change, which redraws as a
  // paste does.
  void spinEditTextIsReadAndEditedAsText() {
    QAccessibleInterface* read = Read(QStringLiteral("SpinEditAlfa"));
    QVERIFY(read);
    QAccessibleTextInterface* text = read->textInterface();
    QAccessibleEditableTextInterface* edit = read->editableTextInterface();
    QVERIFY(text && edit);
    // "020" must keep its leading zero, "abc" is no number at all, and the empty text has a
    // character count of 0.
    for (const char* shown : {"020", "abc", ""}) {
      Panel().SpinEditAlfa->setText(QString::fromLatin1(shown));
      QCOMPARE(text->text(0, text->characterCount()), QString::fromLatin1(shown));
    }
    Panel().SpinEditAlfa->setText(QStringLiteral("abc"));
    // A text that is no number reads as the minimum, 1, while the text interface still gives
    // "abc".
    QCOMPARE(read->valueInterface()->currentValue().toInt(), 1);

    // The picture has to be started before an angle change can be compared with AnglePicture
    // below.
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    Panel().SpinEditAlfa->setText(QStringLiteral("20"));
    // The range 0 to 2 covers all of "20". Deleting and inserting as two changes would pass
    // through an empty text on the way to "45".
    edit->replaceText(0, text->characterCount(), QStringLiteral("45"));
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("45"));
    // An empty string means the pictures match. The 30 is the vertical angle, which this test
    // leaves alone.
    QCOMPARE(Difference(Draw3D->View.Bitmap, AnglePicture({}, 45, 30)), QString());

    // Offsets count from 0 and the end is exclusive, so 1 to 2 selects just the "5" of "45".
    text->setSelection(0, 1, 2);
    // Starting at -1 makes the comparison fail if selection() leaves them unset.
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(1, 2));
    QCOMPARE(text->selectionCount(), 1);
  }

  void arrowsAreNamedButtons() {
    QAccessibleInterface* read = Read(QStringLiteral("SpinEditBeta"));
    QVERIFY(read);
    QStringList names;
    // Comparing the whole list afterwards also fixes the number of children and their order: a
    // third child or a swapped pair fails.
    for (int i = 0; i < read->childCount(); ++i) {
      QAccessibleInterface* child = read->child(i);
      QCOMPARE(child->role(), QAccessible::Button);
      names << child->text(QAccessible::Name);
    }
    QCOMPARE(names, (QStringList{"Step up", "Step down"}));
  }

  // The disabled edit must still be exposed, with its state saying that it can't be used.
  void disabledBoundReadsAsUnavailable() {
    QVERIFY(Read(QStringLiteral("EditY2"))->state().disabled);
  }

  void pictureIsDescribed() {
    // The image belongs to the view window, not the panel, so Read would not find it.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(Draw3D->Image);
    QVERIFY(read);
    QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Picture"));
    QVERIFY(read->text(QAccessible::Description).contains(QStringLiteral("patches")));
  }
};

QTEST_MAIN(TAccessibilityTest)
#include "test_accessibility.moc"
