// Whether the program can expect a display, decided before Qt starts.
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "displaycheck.h"

using TVariables = std::map<std::string, std::string>;
// Lets the map travel through a QTest data column. The alias is needed because the comma in
// std::map<std::string, std::string> would split the macro's argument.
Q_DECLARE_METATYPE(TVariables)

class TDisplayCheckTest : public QObject {
  Q_OBJECT

private slots:
  // The column "missing" is true where a message about the lacking display is expected.
  void noDisplayLine_data() {
    QTest::addColumn<TVariables>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("missing");
    QTest::newRow("nothing set") << TVariables{} << QStringList{} << true;
    // A variable that is set but empty counts as not set.
    QTest::newRow("empty DISPLAY") << TVariables{{"DISPLAY", ""}} << QStringList{} << true;
    QTest::newRow("X11 display") << TVariables{{"DISPLAY", ":0"}} << QStringList{} << false;
    QTest::newRow("Wayland display")
        << TVariables{{"WAYLAND_DISPLAY", "wayland-0"}} << QStringList{} << false;
    QTest::newRow("xcb asked for") << TVariables{{"QT_QPA_PLATFORM", "xcb"}} << QStringList{}
                                   << true;
    // Both platforms in the list need a display, and none is given.
    QTest::newRow("wayland then xcb")
        << TVariables{{"QT_QPA_PLATFORM", "wayland;xcb"}} << QStringList{} << true;
    QTest::newRow("offscreen") << TVariables{{"QT_QPA_PLATFORM", "offscreen"}} << QStringList{}
                               << false;
    // One platform in the list that works without a display is enough.
    QTest::newRow("xcb, else offscreen")
        << TVariables{{"QT_QPA_PLATFORM", "xcb;offscreen"}} << QStringList{} << false;
    // The options after the colon must not hide the platform's name.
    QTest::newRow("vnc with options")
        << TVariables{{"QT_QPA_PLATFORM", "vnc:size=800x600"}} << QStringList{} << false;
    QTest::newRow("platform argument") << TVariables{} << QStringList{"-platform", "offscreen"}
                                       << false;
    // Offscreen alone would pass, but the argument replaces it with xcb, which needs a display.
    QTest::newRow("platform argument beats the variable")
        << TVariables{{"QT_QPA_PLATFORM", "offscreen"}} << QStringList{"-platform", "xcb"}
        << true;
    QTest::newRow("display argument") << TVariables{} << QStringList{"-display", ":0"} << false;
    QTest::newRow("display argument with two dashes")
        << TVariables{} << QStringList{"--display", ":0"} << false;
    QTest::newRow("empty display argument") << TVariables{} << QStringList{"-display", ""}
                                            << true;
    // The option comes last here, so the check must not read past the end of the arguments.
    QTest::newRow("display argument without a value") << TVariables{} << QStringList{"-display"}
                                                      << true;
  }
  void noDisplayLine() {
    QFETCH(TVariables, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, missing);
    // The first entry stands for the program name, as in main's argv.
    std::vector<std::string> storage{"quiltmere"};
    for (const QString& a : arguments) storage.push_back(a.toStdString());
    // The pointers are taken once storage is complete; a later push_back could move the strings
    // and leave them dangling.
    std::vector<const char*> argv;
    for (const std::string& s : storage) argv.push_back(s.c_str());
    const std::string line =
        NoDisplayLine(static_cast<int>(argv.size()), argv.data(), [&](const char* Name) {
          // Answers like getenv: null for a variable that is not set, which differs from one set
          // to an empty text.
          const auto found = environment.find(Name);
          return found == environment.end() ? nullptr : found->second.c_str();
        });
    // An empty line means that a display can be expected.
    QCOMPARE(!line.empty(), missing);
    if (missing) {
      // The message has to fit on one line and name xvfb-run as a way out.
      QVERIFY(line.find('\n') == std::string::npos);
      QVERIFY(line.find("xvfb-run") != std::string::npos);
    }
  }
};

QTEST_MAIN(TDisplayCheckTest)
#include "test_displaycheck.moc"
