// OpenFile from the call to the filled list (the report is read on a worker;
// the time runs until its result is listed on the UI thread), against the
// tools run alone on the same file: mkvinfo, and mkvinfo with mkvmerge -J
// beside it as the load runs them (the part of the time that is ours).
//
//   vessora_bench_open RUNS FILE...
//
// Runs on any Qt platform; the script uses the offscreen one.

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "mainwindow/frmmain.h"
#include "median.h"
#include "vessora/model/extractor.h"
#include "vessora/platform/process.h"

namespace {

using Clock = std::chrono::steady_clock;

using vessora::bench::MedianMs;

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUNS FILE...\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  QTemporaryDir settings;
  vessora::TfrmMainOptions options;
  options.settingsPath = (settings.path() + "/vessora.ini").toStdString();
  options.services.messageBox = [](QWidget*, const vessora::MessageRequest& r) {
    std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
    return QMessageBox::Ok;
  };
  options.services.beep = [] {};

  const auto created = Clock::now();
  vessora::TfrmMain form(std::move(options));
  std::printf("TfrmMain construction: %.1f ms\n",
              std::chrono::duration<double, std::milli>(Clock::now() - created).count());
  if (form.Terminated()) return 1;
  auto* list = form.findChild<QListWidget*>(QStringLiteral("CheckListBox1"));

  for (int i = 2; i < argc; ++i) {
    const QString file = QString::fromLocal8Bit(argv[i]);
    const std::string command = form.Extractor()->InfoCommandLine(argv[i]);
    const std::string identify = form.Extractor()->IdentifyCommandLine(argv[i]);
    const double tool = MedianMs(runs, [&] { vessora::platform::ExecuteAndCapture(command); });
    const double both = MedianMs(runs, [&] {
      std::jthread beside([&identify] { vessora::platform::ExecuteAndCapture(identify); });
      vessora::platform::ExecuteAndCapture(command);
    });
    const double open = MedianMs(runs, [&] {
      form.OpenFile(file);
      while (form.Loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    std::printf("%s: %d lines; OpenFile to list %.1f ms; alone: mkvinfo %.1f ms, "
                "mkvinfo + mkvmerge -J %.1f ms; ours %.1f ms, ratio %.2f\n",
                argv[i], list->count(), open, tool, both, open - both, open / both);
  }
  return 0;
}
