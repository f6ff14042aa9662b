// No suspend during a run, against a stand-in desktop portal on a private
// session bus: CTest starts this program under dbus-run-session, which also
// marks the run, so that the test never talks to the session bus (and the
// real portal) of the person running it.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QtTest>
#include <memory>
#include <optional>

#include "vessora/desktop/keep_awake.h"

namespace vessora {

// What the portal was asked.
struct PortalLog {
  QList<uint> inhibitFlags;
  QStringList reasons;
  QStringList handles;  // the Request paths handed out
  QStringList closed;   // the Request paths closed
  // Set: the next Inhibit call is answered only when this is cleared.
  bool holdAnswer = false;
  QDBusMessage heldCall;
};

// org.freedesktop.portal.Request, one per inhibition.
class FakeRequest : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

 public:
  FakeRequest(PortalLog* log, QString path) : log_(log), path_(std::move(path)) {}

 public slots:
  void Close() { log_->closed << path_; }

 private:
  PortalLog* log_;
  QString path_;
};

// org.freedesktop.portal.Inhibit as xdg-desktop-portal offers it.
class FakeInhibit : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

 public:
  FakeInhibit(PortalLog* log, QDBusConnection bus) : log_(log), bus_(std::move(bus)) {}

 public slots:
  QDBusObjectPath Inhibit(const QString& /*window*/, uint flags, const QVariantMap& options) {
    log_->inhibitFlags << flags;
    log_->reasons << options.value(QStringLiteral("reason")).toString();
    const QString path =
        QStringLiteral("/org/freedesktop/portal/desktop/request/test/t%1").arg(log_->handles.size());
    log_->handles << path;
    requests_.push_back(std::make_unique<FakeRequest>(log_, path));
    bus_.registerObject(path, requests_.back().get(), QDBusConnection::ExportAllSlots);
    if (log_->holdAnswer) {
      setDelayedReply(true);
      log_->heldCall = message().createReply(QVariant::fromValue(QDBusObjectPath(path)));
    }
    return QDBusObjectPath(path);
  }

 private:
  PortalLog* log_;
  QDBusConnection bus_;
  std::vector<std::unique_ptr<FakeRequest>> requests_;
};

class KeepAwakeTest : public QObject {
  Q_OBJECT

 private:
  QDBusConnection portalBus_{QString()};
  PortalLog log_;
  std::unique_ptr<FakeInhibit> portal_;

 private slots:
  void initTestCase() {
    if (qEnvironmentVariable("VESSORA_PRIVATE_BUS") != QLatin1String("1"))
      QFAIL("run through ctest, which gives this test a private session bus");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
  }

  // Before the portal is there: nothing happens, and nothing waits.
  void withoutAPortalNothingHappens() {
    {
      KeepAwake awake;
      QVERIFY(KeepAwake::Held());
      QTest::qWait(200);
    }
    QVERIFY(!KeepAwake::Held());
  }

  void startPortal() {
    portalBus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                               QStringLiteral("vessora-test-portal"));
    QVERIFY(portalBus_.isConnected());
    portal_ = std::make_unique<FakeInhibit>(&log_, portalBus_);
    QVERIFY(portalBus_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                      portal_.get(), QDBusConnection::ExportAllSlots));
    QVERIFY(portalBus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
  }

  // The main window's run and the batch window's run overlap: one
  // inhibition, held until the last of them ends.
  void oneInhibitionWhileAnyRunLasts() {
    log_ = PortalLog();
    auto single = std::make_unique<KeepAwake>();
    QTRY_COMPARE(log_.handles.size(), 1);
    QCOMPARE(log_.inhibitFlags, QList<uint>{4u});  // suspend
    QVERIFY(!log_.reasons.front().isEmpty());
    auto batch = std::make_unique<KeepAwake>();
    single.reset();
    QTest::qWait(200);
    QCOMPARE(log_.handles.size(), 1);
    QVERIFY(log_.closed.isEmpty());
    batch.reset();
    QVERIFY(!KeepAwake::Held());
    QTRY_COMPARE(log_.closed, log_.handles);

    // The next run asks anew.
    { KeepAwake again; QTRY_COMPARE(log_.handles.size(), 2); }
    QTRY_COMPARE(log_.closed, log_.handles);
  }

  // A run that ends before the portal has answered leaves no inhibition.
  void aRunEndedBeforeTheAnswerIsClosedOnArrival() {
    log_ = PortalLog();
    log_.holdAnswer = true;
    { KeepAwake shortRun; QTRY_COMPARE(log_.handles.size(), 1); }
    // A new run meanwhile does not ask twice while the answer is on its way;
    // it ends too.
    { KeepAwake another; }
    QCOMPARE(log_.handles.size(), 1);
    log_.holdAnswer = false;
    QVERIFY(portalBus_.send(log_.heldCall));
    QTRY_COMPARE(log_.closed, log_.handles);
    QTest::qWait(200);
    QCOMPARE(log_.handles.size(), 1);
  }
};

}  // namespace vessora

QTEST_GUILESS_MAIN(vessora::KeepAwakeTest)
#include "keep_awake_test.moc"
