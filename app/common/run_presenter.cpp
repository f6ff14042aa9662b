#include "common/run_presenter.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "common/qt_text.h"
#include "common/texts.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {

QString RunStatusText(const ExtractRunSnapshot& run) {
  if (run.state != ExtractRunState::Finished) {
    const char* hint = run.paused ? "[点击恢复继续]" : "";
    return QString::asprintf("提取 %s: %d%% %s", run.command.c_str(), run.percent, hint);
  }
  switch (run.end) {
    case ExtractRunEnd::Refused:
    case ExtractRunEnd::None:
      return {};
    case ExtractRunEnd::NothingLeft:
      return QStringLiteral("输出文件均已存在，无需提取。");
    case ExtractRunEnd::StageFailed:
    case ExtractRunEnd::Ran:
      break;
  }
  if (run.outcome.kind == RunOutcomeKind::Aborted) return QStringLiteral("中止.");
  return texts::RunStatus(run.outcome);
}

QString RemovedNote(const ExtractRunSnapshot& run) {
  if (run.removed.empty()) return {};
  return QStringLiteral(" 已删除 %1 个不完整的输出文件。").arg(run.removed.size());
}

QString BatchRunStatusText(const BatchSnapshot& run) {
  if (!run.finished) {
    QString text = QStringLiteral("提取中: %1%").arg(run.progress);
    if (run.current && *run.current < run.files.size())
      text = QStringLiteral("提取 %1: %2%")
                 .arg(FileNameOf(run.files[*run.current].path))
                 .arg(run.progress);
    if (run.paused) text += QStringLiteral(" [点击恢复继续]");
    return text;
  }
  QString summary = texts::BatchSummary(run);
  if (run.aborted) summary = QStringLiteral("中止. ") + summary;
  if (run.failed > 0)
    summary += QStringLiteral(" (双击失败的文件或点击\"失败详情\"查看工具的消息)");
  return summary;
}

void RunPresenter::Started(QWidget* window, QWidget* fallback) {
  FKeepAwake.emplace();
  // Disabling the focused control moves the focus on (in the main window to
  // the about button in the end, where Enter would open the about box
  // after the run).
  QWidget* focused = QApplication::focusWidget();
  FFocusBeforeRun = focused && focused->window() == window ? focused : fallback;
}

void RunPresenter::TaskbarRunning() const {
  FServices.TaskbarState(tbpsNormal);
  FServices.TaskbarValue(0, 100);
}

void RunPresenter::Progress(int percent) const {
  FServices.TaskbarValue(static_cast<std::uint64_t>(std::clamp(percent, 0, 100)), 100);
}

void RunPresenter::Paused(bool paused) const {
  FServices.TaskbarState(paused ? tbpsPaused : tbpsNormal);
}

void RunPresenter::Ended(bool aborted, QWidget* fallback) {
  QWidget* target = FFocusBeforeRun;
  FFocusBeforeRun = nullptr;
  if (!target || !target->isEnabled() || target->isHidden()) target = fallback;
  if (target) target->setFocus(Qt::OtherFocusReason);
  FServices.TaskbarState(tbpsNone);
  FKeepAwake.reset();
  if (!aborted) FServices.Beep();
}

void RunPresenter::Abandoned() {
  FFocusBeforeRun = nullptr;
  FKeepAwake.reset();
}

}  // namespace vessora
