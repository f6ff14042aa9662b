#include "common/run_presenter.h"

#include <QCoreApplication>
#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "common/qt_text.h"
#include "common/texts.h"
#include "vessora/model/batch_names.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {

QString RunStatusText(const ExtractRunSnapshot& run) {
  if (run.state != ExtractRunState::Finished) {
    const QString hint =
        run.paused ? QCoreApplication::translate("TfrmMain", "[click Resume to continue]") : QString();
    // The steps after the extraction that make subtitles SRT.
    if (run.command == kOcrStep)
      return QCoreApplication::translate("TfrmMain", "OCR: %1% %2").arg(QString::number(run.percent), hint);
    if (run.command == kSrtStep)
      return QCoreApplication::translate("TfrmMain", "Converting subtitles to SRT: %1% %2")
          .arg(QString::number(run.percent), hint);
    return QCoreApplication::translate("TfrmMain", "Extracting %1: %2% %3")
        .arg(FromUtf8(run.command), QString::number(run.percent), hint);
  }
  switch (run.end) {
    case ExtractRunEnd::Refused:
    case ExtractRunEnd::None:
      return {};
    case ExtractRunEnd::NothingLeft:
      return QCoreApplication::translate("TfrmMain", "All output files exist already; nothing to extract.");
    case ExtractRunEnd::StageFailed:
    case ExtractRunEnd::Ran:
      break;
  }
  if (run.outcome.kind == RunOutcomeKind::Aborted) return QCoreApplication::translate("TfrmMain", "Aborted.");
  return texts::RunStatus(run.outcome);
}

QString RemovedNote(const ExtractRunSnapshot& run) {
  if (run.removed.empty()) return {};
  return QCoreApplication::translate("TfrmMain", " %1 incomplete output files were removed.").arg(run.removed.size());
}

QString BatchRunStatusText(const BatchSnapshot& run) {
  if (!run.finished) {
    QString text = QCoreApplication::translate("TfrmBatch", "Extracting: %1%").arg(run.progress);
    if (run.current && *run.current < run.files.size()) {
      const BatchFileStatus& file = run.files[*run.current];
      // Counting the track sizes reads the whole file; it shows as a step
      // of its own with how far the tool has read.
      text = file.readingSizes
                 ? QCoreApplication::translate("TfrmBatch", "Reading track sizes: %1 %2%")
                       .arg(FileNameOf(file.path))
                       .arg(file.progress)
                 : file.step == kOcrStep
                       ? QCoreApplication::translate("TfrmBatch", "OCR %1: %2%")
                             .arg(FileNameOf(file.path))
                             .arg(file.progress)
                 : file.step == kSrtStep
                       ? QCoreApplication::translate("TfrmBatch", "Converting subtitles of %1 to SRT: %2%")
                             .arg(FileNameOf(file.path))
                             .arg(file.progress)
                       : QCoreApplication::translate("TfrmBatch", "Extracting %1: %2%")
                             .arg(FileNameOf(file.path))
                             .arg(run.progress);
    }
    if (run.paused) text += QCoreApplication::translate("TfrmBatch", " [click Resume to continue]");
    return text;
  }
  QString summary = texts::BatchSummary(run);
  if (run.aborted) summary = QCoreApplication::translate("TfrmBatch", "Aborted. ") + summary;
  if (run.failed > 0)
    summary += QCoreApplication::translate("TfrmBatch", " (double-click a failed file or click \"Failure details\" to see the tool's messages)");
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
