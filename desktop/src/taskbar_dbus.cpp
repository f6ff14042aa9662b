// Taskbar progress through the launcher-entry D-Bus protocol: a signal
// com.canonical.Unity.LauncherEntry.Update(app_uri, properties) on the
// session bus, which the dock or task manager matches to our taskbar button
// by the desktop entry named in app_uri.
//
// The protocol knows a visible bar with a value and an "urgent" flag, but no
// indeterminate, error or paused look, so the five states map as follows:
//
//   state          progress-visible  urgent
//   none           false             false
//   indeterminate  false             false   a bar standing at some value
//                                            would claim a progress we do
//                                            not know; reading a file is
//                                            short, so nothing is shown
//   normal         true              false
//   error          false             true    the dock asks for attention;
//                                            a bar cannot be coloured red
//   paused         true              false   the bar stays at its value
//
// Every signal carries all three properties plus "progress" (the last value
// set), so a receiver that does not merge updates still draws the whole
// state. A state call leaves the value alone and a value call the state.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>
#include <algorithm>
#include <optional>

#include "vessora/desktop/session_bus.h"
#include "vessora/desktop/taskbar.h"

namespace vessora {
namespace {

constexpr auto kInterface = "com.canonical.Unity.LauncherEntry";
constexpr auto kMember = "Update";

struct LauncherEntry {
  QString appUri;
  QString objectPath;
  TTaskBarProgressState state = tbpsNone;
  double progress = 0.0;
};

// Empty while the module is not set up or found no session bus.
std::optional<LauncherEntry>& Entry() {
  static std::optional<LauncherEntry> entry;
  return entry;
}

// libunity names the sender's object after a hash of the app URI; docks
// listen on any path, but a stable one keeps our signals easy to tell apart.
quint32 Fnv1a(const QByteArray& bytes) {
  quint32 hash = 2166136261u;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

bool IsValidState(TTaskBarProgressState state) {
  switch (state) {
    case tbpsNone:
    case tbpsIndeterminate:
    case tbpsNormal:
    case tbpsError:
    case tbpsPaused:
      return true;
  }
  return false;
}

void Send(const LauncherEntry& entry) {
  const bool visible = entry.state == tbpsNormal || entry.state == tbpsPaused;
  QVariantMap properties;
  properties.insert(QStringLiteral("progress"), entry.progress);
  properties.insert(QStringLiteral("progress-visible"), visible);
  properties.insert(QStringLiteral("urgent"), entry.state == tbpsError);
  QDBusMessage signal = QDBusMessage::createSignal(entry.objectPath, kInterface, kMember);
  signal << entry.appUri << properties;
  // Nobody may be listening, and a lost update only leaves a stale bar.
  QDBusConnection::sessionBus().send(signal);
}

}  // namespace

void InitializeTaskbar(const QString& desktopFileId) {
  Entry().reset();
  // No bus announced and none at the standard address: asking Qt for one
  // would have the D-Bus library start one.
  if (SessionBusAddress().empty() || !QDBusConnection::sessionBus().isConnected()) return;
  LauncherEntry entry;
  entry.appUri = QStringLiteral("application://") + desktopFileId;
  entry.objectPath = QStringLiteral("/com/canonical/unity/launcherentry/") +
                     QString::number(Fnv1a(entry.appUri.toUtf8()));
  Entry() = entry;
}

void FinalizeTaskbar() {
  std::optional<LauncherEntry>& entry = Entry();
  if (!entry) return;
  // The dock would otherwise keep drawing our last bar after we are gone.
  entry->state = tbpsNone;
  Send(*entry);
  entry.reset();
}

void SetTaskbarProgressState(TTaskBarProgressState state) {
  std::optional<LauncherEntry>& entry = Entry();
  if (!entry || !IsValidState(state)) return;
  entry->state = state;
  Send(*entry);
}

void SetTaskbarProgressValue(std::uint64_t completed, std::uint64_t total) {
  std::optional<LauncherEntry>& entry = Entry();
  if (!entry) return;
  entry->progress =
      total == 0 ? 0.0
                 : std::min(1.0, static_cast<double>(completed) / static_cast<double>(total));
  Send(*entry);
}

}  // namespace vessora
