#pragma once

// A run as both windows present it: the status texts a snapshot reads as,
// and what a run does beside the window's own controls (the taskbar button,
// keeping the system awake, the beep at the end, the focus back where it
// was).

#include <QPointer>
#include <QString>
#include <optional>

#include "common/window_services.h"
#include "vessora/desktop/keep_awake.h"
#include "vessora/model/batch_run.h"
#include "vessora/model/extract_run.h"

class QWidget;

namespace vessora {

// The main window's status line for a single-file run: "提取 <command>:
// N% " (with "[点击恢复继续]" while paused) as it runs; once it has
// finished, "中止." after an abort, the outcome's text after a run, "输出
// 文件均已存在，无需提取。" when nothing was left to do, and nothing when the
// user refused.
QString RunStatusText(const ExtractRunSnapshot& run);

// " 已删除 N 个不完整的输出文件。" when the run removed unfinished outputs;
// empty otherwise.
QString RemovedNote(const ExtractRunSnapshot& run);

// The batch window's summary line for its run: "提取 <file>: N%" (or "提取中:
// N%" between files, with " [点击恢复继续]" while paused) as it runs; once
// finished, the summary (texts::BatchSummary), "中止. " before it after an
// abort, and where to find the tools' messages when a file failed.
QString BatchRunStatusText(const BatchSnapshot& run);

// What a run does outside the window's controls, from its start to its
// end. Lives as long as the window; one run at a time.
class RunPresenter {
 public:
  explicit RunPresenter(const WindowServices& services) : FServices(services) {}

  // A run starts in `window`: the system is kept from suspending, and the
  // focused control is remembered (`fallback` when the focus is outside
  // the window).
  void Started(QWidget* window, QWidget* fallback);
  // The taskbar button shows a run at 0 %.
  void TaskbarRunning() const;
  // The taskbar button follows the run's percentage, and its pause.
  void Progress(int percent) const;
  void Paused(bool paused) const;
  // The run has ended and the window's controls are enabled again: the
  // focus goes back where it was (to `fallback` when that control is gone,
  // disabled or hidden), the taskbar button is cleared, the system may
  // suspend again, and the default beep sounds unless the run was aborted.
  void Ended(bool aborted, QWidget* fallback);
  // The window closes during a run (which its owner ends): the system may
  // suspend again; nothing else is shown.
  void Abandoned();

 private:
  const WindowServices& FServices;
  std::optional<KeepAwake> FKeepAwake;
  QPointer<QWidget> FFocusBeforeRun;
};

}  // namespace vessora
