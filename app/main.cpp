// Start-up and shutdown of the Vessora window program.

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "mainwindow/frmmain.h"
#include "vessora/auxwindows/egg.h"
#include "vessora/auxwindows/textview.h"
#include "vessora/desktop/accessible_name.h"
#include "vessora/desktop/file_handover.h"
#include "vessora/desktop/color_scheme.h"
#include "vessora/desktop/message_font.h"
#include "vessora/desktop/quit_requests.h"
#include "vessora/desktop/session_bus.h"
#include "vessora/desktop/taskbar.h"
#include "vessora/app/profile_file.h"
#include "vessora/i18n/qt_language.h"
#include "vessora/version.h"
#include "vessora/platform/system.h"

namespace {

// Runs `action` once, after `window` has first been mapped and exposed:
// work that the window need not wait for goes there.
class AfterFirstExpose : public QObject {
 public:
  AfterFirstExpose(QWindow* window, std::function<void()> action)
      : QObject(window), FAction(std::move(action)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      // After the expose has been handled and the first frame drawn.
      QTimer::singleShot(0, this, [this] {
        FAction();
        deleteLater();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> FAction;
};

// `--version` and `--help` as the only argument are answered on standard
// output without a display; anything else is a file to open (`./--help`
// opens a file of that name). Returns true when the request was answered.
bool AnswerInformationRequest(int argc, char* argv[]) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::fputs("vessora " VESSORA_VERSION_STRING "\n" VESSORA_LICENSE_NOTICE, stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(
        "Usage: vessora [FILE...]\n"
        "Lists the tracks, attachments and chapters of a Matroska file (.mkv .mka .mks\n"
        ".mk3d .webm) and extracts the checked ones with MKVToolNix's mkvextract.\n"
        "One file opens in the main window; several files or a folder open the batch\n"
        "window.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and the licence and exit\n"
        "\n"
        "Settings: $XDG_CONFIG_HOME/vessora/vessora.ini. The same extraction from the\n"
        "command line: vessora-cli(1).\n",
        stdout);
    return true;
  }
  return false;
}

// With VESSORA_PRINT_ITEMS set, the window prints the lines of its item list
// (one per line, as shown) on standard output once it is up with its first
// argument opened, and closes. Package tests use it to see that an
// installed copy lists a file's items on a system without a screen reader
// bus or a display (the offscreen platform).
void PrintItemsAndClose(QWidget* window) {
  if (const auto* list = window->findChild<QListWidget*>(QStringLiteral("CheckListBox1"))) {
    for (int i = 0; i < list->count(); ++i)
      std::printf("%s\n", list->item(i)->text().toUtf8().constData());
  }
  std::fflush(stdout);
  window->close();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AnswerInformationRequest(argc, argv)) return 0;
  vessora::UseOnlyARunningSessionBus();
  // Explorer opens several selected files as one process each: the first
  // gathers them, the others end here (before Qt sets up anything).
  QStringList startArguments;
  for (const std::string& argument : vessora::platform::ProgramArguments(argc, argv))
    startArguments << QString::fromStdString(argument);
  vessora::FileHandover handover(startArguments);
  if (handover.HandedOver()) return 0;
  QApplication app(argc, argv);
  // The text of the application's taskbar button; the desktop entry gives
  // the launcher and the taskbar our icon.
  QApplication::setApplicationName(QStringLiteral("Vessora-2"));
  QApplication::setDesktopFileName(QStringLiteral("vessora"));
  // Screen readers list the program by its own name, not the taskbar text.
  vessora::SetAccessibleApplicationName(QStringLiteral("Vessora"));
  vessora::NameDropDownListsByTheirLabels();
  // Our texts and Qt's in the language the settings name, else the
  // system's; the about box changes it while the program runs.
  vessora::i18n::InstallTranslations(vessora::i18n::ChooseLanguage(QString::fromStdString(
      vessora::ProfileFile(vessora::SettingsFilePath(), vessora::SettingsFallbackPath())
          .ReadString("General", "Language", std::string()))));
  vessora::InitializeMessageFont();
  // Light or dark as the desktop is, before the first window is made.
  vessora::FollowColorScheme();

  int status = 0;
  {
    vessora::TfrmMainOptions options;
    const QStringList arguments = QCoreApplication::arguments();
    // One file opens in this window; several, or a folder, in the batch window.
    options.firstArgument = arguments.value(1);
    options.moreArguments = arguments.mid(2);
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
      // Files handed over by processes started together with this one join
      // its own file in the batch window.
      handover.Deliver([&frmMain, own = arguments.value(1), first = true](
                           const QStringList& files) mutable {
        frmMain->OpenBatch(first ? QStringList{own} + files : files);
        first = false;
      });
      // The session bus is reached once the window is up, not before.
      new AfterFirstExpose(frmMain->windowHandle(),
                           [] { vessora::InitializeTaskbar(QStringLiteral("vessora.desktop")); });
      if (std::getenv("VESSORA_PRINT_ITEMS") != nullptr)
        QTimer::singleShot(0, frmMain.get(), [&frmMain] {
          frmMain->WhenLoaded([&frmMain] { PrintItemsAndClose(frmMain.get()); });
        });
      status = QApplication::exec();
      handover.Deliver({});  // the window is about to go
    }
  }
  vessora::FinalizeTaskbar();
  return status;
}
