// Start-up and shutdown of the Vessora window program.

#include <QApplication>
#include <QStringList>
#include <memory>

#include "mainwindow/frmmain.h"
#include "vessora/auxwindows/egg.h"
#include "vessora/auxwindows/textview.h"
#include "vessora/desktop/message_font.h"
#include "vessora/desktop/quit_requests.h"
#include "vessora/desktop/taskbar.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The text of the application's taskbar button; the desktop entry gives
  // the launcher and the taskbar our icon.
  QApplication::setApplicationName(QStringLiteral("Vessora-2"));
  QApplication::setDesktopFileName(QStringLiteral("vessora"));
  vessora::InitializeTaskbar(QStringLiteral("vessora.desktop"));
  vessora::InitializeMessageFont();

  int status = 0;
  {
    vessora::TfrmMainOptions options;
    // Only the first argument counts; the rest are ignored.
    options.firstArgument = QCoreApplication::arguments().value(1);
    auto frmMain = std::make_unique<vessora::TfrmMain>(std::move(options));
    if (!frmMain->Terminated()) {
      // Made hidden now and reused for every opening.
      vessora::TfrmEgg frmEgg(frmMain.get());
      vessora::TfrmTextView frmTextView(frmMain.get());
      frmMain->SetAuxWindows(&frmTextView, &frmEgg);
      // A logout or a kill ends the program the way closing the window does,
      // so that a running tool goes and leaves no half-written file.
      vessora::QuitRequests quitRequests;
      QObject::connect(&quitRequests, &vessora::QuitRequests::requested, frmMain.get(),
                       [&frmMain] { frmMain->EndOnRequest(); });
      vessora::ApplyMessageFont();
      frmMain->show();
      status = QApplication::exec();
    }
  }
  vessora::FinalizeTaskbar();
  return status;
}
