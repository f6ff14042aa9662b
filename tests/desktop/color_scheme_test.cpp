// The desktop's colour scheme on Linux, against a stand-in settings portal
// on a private session bus (CTest starts this program under
// dbus-run-session) and GTK settings in a folder of the test's own.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

#include "vessora/desktop/color_scheme.h"

namespace vessora {

// org.freedesktop.portal.Settings as xdg-desktop-portal offers it, with
// the one setting asked for. It lives on a thread of its own, so that it
// answers while the program waits for it.
class FakeSettings : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  std::atomic<uint> scheme{0};

 public slots:
  QDBusVariant Read(const QString& nameSpace, const QString& key) {
    if (nameSpace != QStringLiteral("org.freedesktop.appearance") ||
        key != QStringLiteral("color-scheme"))
      return QDBusVariant(QVariant());
    // Wrapped twice, as the portal's older versions answer.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme.load()))));
  }
};

class ColorSchemeTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir config_;
  QDBusConnection portalBus_{QString()};
  QThread portalThread_;
  std::unique_ptr<FakeSettings> portal_;

  // GTK settings that say `theme` and, when set, prefer dark.
  void WriteGtkSettings(const QString& theme, bool preferDark) {
    QDir(config_.path()).mkpath(QStringLiteral("gtk-3.0"));
    QFile ini(config_.filePath(QStringLiteral("gtk-3.0/settings.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[Settings]\ngtk-theme-name=%1\ngtk-application-prefer-dark-theme=%2\n")
                  .arg(theme, preferDark ? QStringLiteral("1") : QStringLiteral("0"))
                  .toUtf8());
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariable("VESSORA_PRIVATE_BUS") != QLatin1String("1"))
      QFAIL("run through ctest, which gives this test a private session bus");
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    qunsetenv("GTK_THEME");
    qunsetenv("VESSORA_COLOR_SCHEME");
  }

  // Without a portal the GTK theme decides.
  void withoutAPortalTheGtkThemeDecides_data() {
    QTest::addColumn<QByteArray>("gtkThemeVariable");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("preferDark");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light theme") << QByteArray() << "Adwaita" << false << false;
    QTest::newRow("dark theme") << QByteArray() << "Arc-Dark" << false << true;
    QTest::newRow("prefers dark") << QByteArray() << "Adwaita" << true << true;
    QTest::newRow("GTK_THEME dark") << QByteArray("Adwaita:dark") << "Adwaita" << false << true;
    QTest::newRow("GTK_THEME light") << QByteArray("Adwaita") << "Adwaita" << false << false;
  }

  void withoutAPortalTheGtkThemeDecides() {
    QFETCH(QByteArray, gtkThemeVariable);
    QFETCH(QString, theme);
    QFETCH(bool, preferDark);
    QFETCH(bool, dark);
    WriteGtkSettings(theme, preferDark);
    if (gtkThemeVariable.isEmpty())
      qunsetenv("GTK_THEME");
    else
      qputenv("GTK_THEME", gtkThemeVariable);
    QCOMPARE(DesktopColorScheme(), dark ? ColorScheme::Dark : ColorScheme::Light);
    qunsetenv("GTK_THEME");
  }

  void startPortal() {
    portalBus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                               QStringLiteral("vessora-test-portal"));
    QVERIFY(portalBus_.isConnected());
    portal_ = std::make_unique<FakeSettings>();
    portal_->moveToThread(&portalThread_);
    portalThread_.start();
    QVERIFY(portalBus_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                      portal_.get(), QDBusConnection::ExportAllSlots));
    QVERIFY(portalBus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
  }

  // The portal's preference comes before the theme; "no preference" leaves
  // it to the theme; the environment variable comes before both.
  void thePortalDecidesBeforeTheTheme_data() {
    QTest::addColumn<uint>("portal");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QByteArray>("override");
    QTest::addColumn<bool>("dark");
    QTest::newRow("portal dark") << 1u << "Adwaita" << QByteArray() << true;
    QTest::newRow("portal light, dark theme") << 2u << "Arc-Dark" << QByteArray() << false;
    QTest::newRow("no preference, dark theme") << 0u << "Arc-Dark" << QByteArray() << true;
    QTest::newRow("no preference, light theme") << 0u << "Adwaita" << QByteArray() << false;
    QTest::newRow("portal dark, told light") << 1u << "Adwaita" << QByteArray("light") << false;
    QTest::newRow("portal light, told dark") << 2u << "Adwaita" << QByteArray("DARK") << true;
  }

  void thePortalDecidesBeforeTheTheme() {
    QFETCH(uint, portal);
    QFETCH(QString, theme);
    QFETCH(QByteArray, override);
    QFETCH(bool, dark);
    portal_->scheme = portal;
    WriteGtkSettings(theme, false);
    if (!override.isEmpty()) qputenv("VESSORA_COLOR_SCHEME", override);
    const ColorScheme scheme = DesktopColorScheme();
    qunsetenv("VESSORA_COLOR_SCHEME");
    QCOMPARE(scheme, dark ? ColorScheme::Dark : ColorScheme::Light);
  }

  // The application turns dark with the desktop and light again when the
  // portal says the scheme changed.
  void theApplicationFollowsAChange() {
    WriteGtkSettings(QStringLiteral("Adwaita"), false);
    const auto isDark = [] {
      const QPalette palette = QApplication::palette();
      return palette.color(QPalette::WindowText).lightness() >
             palette.color(QPalette::Window).lightness();
    };
    portal_->scheme = 1;
    FollowColorScheme();
    QVERIFY(isDark());
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    for (const uint scheme : {2u, 1u, 2u}) {
      portal_->scheme = scheme;
      QDBusMessage changed = QDBusMessage::createSignal(
          QStringLiteral("/org/freedesktop/portal/desktop"),
          QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
      changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
              << QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme)));
      QVERIFY(portalBus_.send(changed));
      QTRY_COMPARE(isDark(), scheme == 1u);
    }
  }

  void cleanupTestCase() {
    if (portal_) {
      portalBus_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
      portalThread_.quit();
      portalThread_.wait();
    }
  }
};

}  // namespace vessora

QTEST_MAIN(vessora::ColorSchemeTest)
#include "color_scheme_test.moc"
