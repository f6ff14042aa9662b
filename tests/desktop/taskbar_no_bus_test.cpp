// Without a session bus the taskbar's operations and the guard against
// suspending must return at once and say nothing.
// CTest points the bus address at a socket that does not exist.

#include <QDBusConnection>
#include <QtTest>

#include "vessora/desktop/keep_awake.h"
#include "vessora/desktop/taskbar.h"

namespace vessora {

class TaskbarNoBusTest : public QObject {
  Q_OBJECT

 private slots:
  void everyCallIsSilent() {
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    InitializeTaskbar(QStringLiteral("vessora.desktop"));
    for (int state = 0; state <= 5; ++state) {
      SetTaskbarProgressState(static_cast<TTaskBarProgressState>(state));
      SetTaskbarProgressValue(static_cast<std::uint64_t>(state) * 20, 100);
    }
    SetTaskbarProgressValue(1, 0);
    FinalizeTaskbar();
    SetTaskbarProgressState(tbpsNormal);
  }

  void keepAwakeIsSilent() {
    {
      KeepAwake awake;
      QVERIFY(KeepAwake::Held());
    }
    QVERIFY(!KeepAwake::Held());
  }
};

}  // namespace vessora

QTEST_GUILESS_MAIN(vessora::TaskbarNoBusTest)
#include "taskbar_no_bus_test.moc"
