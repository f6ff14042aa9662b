// No session bus is ever started: on an X display without one (CTest runs
// this on a private Xvfb with no bus address and a runtime folder holding no
// bus), the program's Qt connects nowhere and leaves no dbus-daemon behind.
// The D-Bus library's X11 autolaunch would register the bus it starts on
// the display as the owner of a selection, which is what is checked here.

#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>

#include "vessora/desktop/session_bus.h"
#include "vessora/desktop/taskbar.h"

namespace vessora {
namespace {

// Whether a client of the display owns the selection an autolaunched
// session bus would own.
bool AutolaunchedBusOnDisplay() {
  QByteArray machineId;
  for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
    QFile file(QString::fromLatin1(path));
    if (file.open(QIODevice::ReadOnly)) {
      machineId = file.readLine().trimmed();
      break;
    }
  }
  const passwd* user = getpwuid(getuid());
  const QByteArray name = "_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user ? user->pw_name : "") +
                          "_" + machineId;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) qFatal("no X display");
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData()), nullptr);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
  const bool owned = owner != nullptr && owner->owner != XCB_NONE;
  std::free(owner);
  std::free(atom);
  xcb_disconnect(c);
  return owned;
}

}  // namespace

class SessionBusTest : public QObject {
  Q_OBJECT

 private slots:
  void noBusIsStarted() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString(),
             StandardSessionBusAddress(runtime.toStdString(), getuid()));
    // What Qt and the taskbar service would connect to.
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    InitializeTaskbar(QStringLiteral("vessora.desktop"));
    SetTaskbarProgressState(tbpsNormal);
    FinalizeTaskbar();
    QVERIFY(!AutolaunchedBusOnDisplay());
  }

  void standardAddress_data() {
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<uint>("uid");
    QTest::addColumn<QString>("address");
    QTest::newRow("runtime folder") << "/run/user/1000" << 1000u << "unix:path=/run/user/1000/bus";
    QTest::newRow("no runtime folder") << "" << 1000u << "unix:path=/run/user/1000/bus";
    QTest::newRow("relative is ignored") << "run" << 5u << "unix:path=/run/user/5/bus";
    QTest::newRow("escaped") << "/tmp/a b,c=d;é" << 0u
                             << "unix:path=/tmp/a%20b%2Cc%3Dd%3B%C3%A9/bus";
  }

  void standardAddress() {
    QFETCH(QString, runtimeDir);
    QFETCH(uint, uid);
    QFETCH(QString, address);
    QCOMPARE(QString::fromStdString(StandardSessionBusAddress(runtimeDir.toStdString(), uid)),
             address);
  }

  void busAtTheStandardAddressIsFound() {
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const std::string none = SessionBusAddress();
    // A socket where a bus would listen.
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("bus")));
    std::strncpy(where.sun_path, socketPath.constData(), sizeof where.sun_path - 1);
    QCOMPARE(bind(socketFd, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    const std::string found = SessionBusAddress();
    close(socketFd);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/elsewhere");
    const std::string announced = SessionBusAddress();
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    QCOMPARE(none, std::string());
    QCOMPARE(found, StandardSessionBusAddress(QFile::encodeName(runtime.path()).toStdString(),
                                              getuid()));
    QCOMPARE(announced, std::string("unix:path=/elsewhere"));
  }
};

}  // namespace vessora

int main(int argc, char* argv[]) {
  // As the program does: before the application object and Qt's own
  // connections.
  vessora::UseOnlyARunningSessionBus();
  QApplication app(argc, argv);
  vessora::SessionBusTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "session_bus_x11_test.moc"
