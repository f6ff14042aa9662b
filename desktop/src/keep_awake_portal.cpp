// No suspend during a run on Linux: the desktop portal's Inhibit call with
// the suspend flag (org.freedesktop.portal.Inhibit on the session bus). The
// portal keeps the inhibition until the Request object it returns is closed,
// or until our connection to the bus goes.
//
// The call is made without waiting for its answer (the portal may be slow
// to start, and the window must not wait for it). When the last KeepAwake
// goes before the answer is there, the inhibition is closed as soon as the
// answer arrives. No session bus, no portal on it, or a portal that refuses:
// nothing happens and nothing is said.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QString>
#include <QVariantMap>

#include "vessora/desktop/keep_awake.h"
#include "vessora/desktop/session_bus.h"

namespace vessora {
namespace {

constexpr auto kPortal = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kInhibit = "org.freedesktop.portal.Inhibit";
constexpr auto kRequest = "org.freedesktop.portal.Request";
// The portal's flag for "suspending the session".
constexpr uint kSuspendFlag = 4;

int gHolders = 0;
// The Request path of the inhibition in force; empty when there is none.
QString gHandle;
// An Inhibit call whose answer has not come yet.
bool gPending = false;

void CloseRequest(const QString& handle) {
  QDBusMessage close = QDBusMessage::createMethodCall(kPortal, handle, kRequest,
                                                      QStringLiteral("Close"));
  QDBusConnection::sessionBus().send(close);
}

void Inhibit() {
  if (QCoreApplication::instance() == nullptr || SessionBusAddress().empty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kInhibit,
                                                     QStringLiteral("Inhibit"));
  QVariantMap options;
  options.insert(QStringLiteral("reason"), QCoreApplication::translate("KeepAwake", "Extracting"));
  // No parent window: the portal shows nothing for this call anyway.
  call << QString() << kSuspendFlag << options;
  gPending = true;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    gPending = false;
    const QDBusPendingReply<QDBusObjectPath> reply = *w;
    if (reply.isError()) return;  // no portal, or no inhibiting on this desktop
    const QString handle = reply.value().path();
    if (gHolders > 0 && gHandle.isEmpty())
      gHandle = handle;
    else
      CloseRequest(handle);  // the run ended meanwhile
  });
}

}  // namespace

KeepAwake::KeepAwake() {
  if (gHolders++ == 0 && gHandle.isEmpty() && !gPending) Inhibit();
}

KeepAwake::~KeepAwake() {
  if (--gHolders > 0 || gHandle.isEmpty()) return;
  CloseRequest(gHandle);
  gHandle.clear();
}

bool KeepAwake::Held() { return gHolders > 0; }

}  // namespace vessora
