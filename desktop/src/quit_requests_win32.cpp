// Windows: the requests to end a GUI program are window messages. A close
// from outside (taskkill without /F, the taskbar's "close window") is
// WM_CLOSE, which Qt already turns into the window's ordinary close. The
// end of the session (log-off, shutdown, restart) is WM_QUERYENDSESSION,
// after which Windows ends the process without any close: Qt hands that
// question to the application as commitDataRequest, and it is passed on
// here while Windows still waits for the answer.
//
// A GUI program has no console, so there is no Ctrl+C or console close to
// catch.

#include <QGuiApplication>
#include <QSessionManager>

#include "vessora/desktop/quit_requests.h"

namespace vessora {

struct QuitRequests::Impl {
  QMetaObject::Connection connection;
};

QuitRequests::QuitRequests(QObject* parent) : QObject(parent), FImpl(new Impl) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return;
  // Direct: the request must be handled before Qt answers Windows, which
  // ends the process soon after the answer.
  FImpl->connection = connect(
      app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { emit requested(0); },
      Qt::DirectConnection);
}

QuitRequests::~QuitRequests() {
  disconnect(FImpl->connection);
  delete FImpl;
}

}  // namespace vessora
