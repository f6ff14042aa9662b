// The desktop's colour scheme on Linux: the settings portal first (GNOME,
// KDE Plasma and the other desktops with xdg-desktop-portal answer it),
// then the GTK theme's name.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <optional>

#include "desktop_color_scheme.h"
#include "vessora/desktop/session_bus.h"

namespace vessora::desktop {
namespace {

// The portal's answer: 1 prefers dark, 2 prefers light, 0 no preference
// (then the theme decides). Nothing without a bus or a portal, after at
// most a second.
std::optional<unsigned> PortalColorScheme() {
  if (SessionBusAddress().empty()) return std::nullopt;
  QDBusMessage read = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  const QDBusMessage reply = QDBusConnection::sessionBus().call(read, QDBus::Block, 1000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  // The value comes wrapped in a variant, in some portal versions twice.
  QVariant value = reply.arguments().first();
  while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  bool ok = false;
  const unsigned scheme = value.toUInt(&ok);
  return ok ? std::optional<unsigned>(scheme) : std::nullopt;
}

bool IsDarkThemeName(const QString& name) {
  return name.endsWith(QStringLiteral("-dark"), Qt::CaseInsensitive) ||
         name.endsWith(QStringLiteral(":dark"), Qt::CaseInsensitive);
}

bool GtkPrefersDark() {
  if (IsDarkThemeName(qEnvironmentVariable("GTK_THEME"))) return true;
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
  const QSettings gtk(config + QStringLiteral("/gtk-3.0/settings.ini"), QSettings::IniFormat);
  const QString theme = gtk.value(QStringLiteral("Settings/gtk-theme-name")).toString();
  const QString preferDark =
      gtk.value(QStringLiteral("Settings/gtk-application-prefer-dark-theme")).toString();
  return IsDarkThemeName(theme) || preferDark == QStringLiteral("1") ||
         preferDark.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// Passes on the portal's word that the colour scheme changed.
class TPortalSettingsWatcher : public QObject {
  Q_OBJECT

 public:
  TPortalSettingsWatcher(std::function<void()> changed, QObject* parent)
      : QObject(parent), FChanged(std::move(changed)) {}

 public slots:
  void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant&) {
    // Applied after the bus's message is done with.
    if (nameSpace == QStringLiteral("org.freedesktop.appearance") &&
        key == QStringLiteral("color-scheme"))
      QTimer::singleShot(0, this, FChanged);
  }

 private:
  std::function<void()> FChanged;
};

}  // namespace

ColorScheme SystemColorScheme() {
  const std::optional<unsigned> portal = PortalColorScheme();
  if (portal == 1u) return ColorScheme::Dark;
  if (portal == 2u) return ColorScheme::Light;
  return GtkPrefersDark() ? ColorScheme::Dark : ColorScheme::Light;
}

void WatchSystemColorScheme(std::function<void()> changed) {
  static bool watching = false;
  if (watching || SessionBusAddress().empty()) return;
  watching = true;
  auto* watcher = new TPortalSettingsWatcher(std::move(changed), qApp);
  QDBusConnection::sessionBus().connect(
      QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), watcher,
      SLOT(SettingChanged(QString, QString, QDBusVariant)));
}

// The window manager draws the frames in its own colours.
void ShowSchemeInWindowFrames(ColorScheme) {}

}  // namespace vessora::desktop

#include "color_scheme_posix.moc"
