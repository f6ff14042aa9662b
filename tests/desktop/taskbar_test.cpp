// Receives the launcher-entry signals on a private session bus: CTest starts
// this program under dbus-run-session, which also marks the run, so that the
// test never talks to the session bus of the person running it.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QtTest>
#include <functional>
#include <optional>
#include <vector>

#include "vessora/desktop/taskbar.h"

namespace vessora {

struct Update {
  QString path;
  QString appUri;
  QVariantMap properties;
};

class Receiver : public QObject {
  Q_OBJECT

 public:
  std::vector<Update> updates;

 public slots:
  void update(const QDBusMessage& message) {
    Update u;
    u.path = message.path();
    const QList<QVariant> args = message.arguments();
    if (args.size() == 2) {
      u.appUri = args[0].toString();
      u.properties = qdbus_cast<QVariantMap>(args[1]);
    }
    updates.push_back(u);
  }
};

struct Shown {
  bool visible;
  bool urgent;
  double progress;
};

struct Step {
  const char* what;
  std::function<void()> call;
  std::optional<Shown> expected;  // empty: the call must send nothing
};

class TaskbarTest : public QObject {
  Q_OBJECT

 private:
  QDBusConnection listener_{QString()};
  Receiver receiver_;

  // Runs the steps and checks that exactly the expected signals arrive, in
  // order. Signals of one sender arrive in the order sent, so a step that
  // must send nothing is followed by one that must, and a stray signal
  // shows up in its place; the last step of a run must send.
  void Run(const std::vector<Step>& steps) {
    receiver_.updates.clear();
    std::vector<const Step*> sending;
    for (const Step& step : steps) {
      step.call();
      if (step.expected) sending.push_back(&step);
    }
    QTRY_COMPARE_WITH_TIMEOUT(receiver_.updates.size(), sending.size(), 10000);
    for (std::size_t i = 0; i < sending.size(); ++i) {
      const Update& u = receiver_.updates[i];
      const Shown& want = *sending[i]->expected;
      const char* what = sending[i]->what;
      QVERIFY2(u.path.startsWith(QStringLiteral("/com/canonical/unity/launcherentry/")), what);
      QCOMPARE(u.path, receiver_.updates.front().path);
      QCOMPARE(u.appUri, QStringLiteral("application://vessora.desktop"));
      QCOMPARE(u.properties.size(), 3);
      QVERIFY2(u.properties.value("progress-visible").typeId() == QMetaType::Bool, what);
      QVERIFY2(u.properties.value("urgent").typeId() == QMetaType::Bool, what);
      QVERIFY2(u.properties.value("progress").typeId() == QMetaType::Double, what);
      QVERIFY2(u.properties.value("progress-visible").toBool() == want.visible, what);
      QVERIFY2(u.properties.value("urgent").toBool() == want.urgent, what);
      QVERIFY2(qFuzzyCompare(1.0 + u.properties.value("progress").toDouble(), 1.0 + want.progress),
               what);
    }
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariable("VESSORA_PRIVATE_BUS") != QLatin1String("1"))
      QFAIL("run through ctest, which gives this test a private session bus");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // A connection of its own, as a dock would have.
    listener_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("vessora-test-listener"));
    QVERIFY(listener_.isConnected());
    QVERIFY(listener_.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                              QStringLiteral("Update"), &receiver_, SLOT(update(QDBusMessage))));
    // The match rule is sent without waiting; a call answered after it makes
    // sure the bus applies it before the first signal.
    QVERIFY(listener_.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")));
  }

  void aRunAsTheWindowDrivesIt() {
    InitializeTaskbar(QStringLiteral("vessora.desktop"));
    Run({
        {"reading a file", [] { SetTaskbarProgressState(tbpsIndeterminate); }, Shown{false, false, 0.0}},
        {"file read", [] { SetTaskbarProgressState(tbpsNone); }, Shown{false, false, 0.0}},
        {"run starts", [] { SetTaskbarProgressState(tbpsNormal); }, Shown{true, false, 0.0}},
        {"empty bar", [] { SetTaskbarProgressValue(0, 100); }, Shown{true, false, 0.0}},
        {"42 %", [] { SetTaskbarProgressValue(42, 100); }, Shown{true, false, 0.42}},
        {"paused", [] { SetTaskbarProgressState(tbpsPaused); }, Shown{true, false, 0.42}},
        {"resumed", [] { SetTaskbarProgressState(tbpsNormal); }, Shown{true, false, 0.42}},
        {"100 %", [] { SetTaskbarProgressValue(100, 100); }, Shown{true, false, 1.0}},
        {"error", [] { SetTaskbarProgressState(tbpsError); }, Shown{false, true, 1.0}},
        {"run ended", [] { SetTaskbarProgressState(tbpsNone); }, Shown{false, false, 1.0}},
        {"program ends", [] { FinalizeTaskbar(); }, Shown{false, false, 1.0}},
    });
  }

  void oddValuesStatesAndTheModuleLifetime() {
    InitializeTaskbar(QStringLiteral("vessora.desktop"));
    Run({
        {"a sixth state", [] { SetTaskbarProgressState(static_cast<TTaskBarProgressState>(5)); },
         std::nullopt},
        {"value without a bar", [] { SetTaskbarProgressValue(30, 100); }, Shown{false, false, 0.3}},
        {"total 0", [] { SetTaskbarProgressValue(7, 0); }, Shown{false, false, 0.0}},
        {"paused keeps the value", [] { SetTaskbarProgressState(tbpsPaused); }, Shown{true, false, 0.0}},
        {"past the total", [] { SetTaskbarProgressValue(150, 100); }, Shown{true, false, 1.0}},
        {"a third", [] { SetTaskbarProgressValue(1, 3); }, Shown{true, false, 1.0 / 3.0}},
        {"an unknown state", [] { SetTaskbarProgressState(static_cast<TTaskBarProgressState>(255)); },
         std::nullopt},
        {"finalize clears the bar", [] { FinalizeTaskbar(); }, Shown{false, false, 1.0 / 3.0}},
        {"after finalize", [] { SetTaskbarProgressState(tbpsNormal); }, std::nullopt},
        {"after finalize", [] { SetTaskbarProgressValue(5, 10); }, std::nullopt},
        {"finalize twice", [] { FinalizeTaskbar(); }, std::nullopt},
        {"set up again", [] { InitializeTaskbar(QStringLiteral("vessora.desktop")); }, std::nullopt},
        {"starts afresh", [] { SetTaskbarProgressState(tbpsNormal); }, Shown{true, false, 0.0}},
        {"program ends", [] { FinalizeTaskbar(); }, Shown{false, false, 0.0}},
    });
  }
};

}  // namespace vessora

QTEST_GUILESS_MAIN(vessora::TaskbarTest)
#include "taskbar_test.moc"
