#include "historywindow/frmhistory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidgetItem>
#include <QUrl>

#include "common/qt_text.h"
#include "ui_frmhistory.h"
#include "vessora/model/record.h"
#include "vessora/platform/system.h"

namespace vessora {

namespace {

// How a run ended, in the words vessora-cli history uses.
QString OutcomeText(const RecordedRun& run) {
  const QString line = FromUtf8(run.errorLine);
  switch (run.outcome) {
    case RecordedOutcome::Running: return QCoreApplication::translate("Texts", "Not finished");
    case RecordedOutcome::Succeeded: return QCoreApplication::translate("Texts", "Succeeded");
    case RecordedOutcome::Warnings:
      return line.isEmpty() ? QCoreApplication::translate("Texts", "Finished with warnings")
                            : QCoreApplication::translate("Texts", "Finished with warnings: %1").arg(line);
    case RecordedOutcome::Failed:
      return line.isEmpty() ? QCoreApplication::translate("Texts", "Failed")
                            : QCoreApplication::translate("Texts", "Failed: %1").arg(line);
    case RecordedOutcome::Aborted: return QCoreApplication::translate("Texts", "Aborted");
    case RecordedOutcome::Skipped:
      return QCoreApplication::translate("Texts", "Skipped (the output files exist already)");
    case RecordedOutcome::NothingToDo:
      return QCoreApplication::translate("Texts", "Nothing left to extract");
  }
  return {};
}

constexpr int kPathRole = Qt::UserRole;

}  // namespace

TfrmHistory::TfrmHistory(std::string recordPath, WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui(std::make_unique<Ui::TfrmHistory>()),
      FRecordPath(std::move(recordPath)),
      FServices(std::move(services)) {
  ui->setupUi(this);
  ui->twRuns->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  ui->twRuns->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  ui->twRuns->header()->setStretchLastSection(false);
  ui->twRuns->header()->setSectionResizeMode(2, QHeaderView::Interactive);
  ui->twRuns->setColumnWidth(2, 220);
  connect(ui->btnRefresh, &QPushButton::clicked, this, &TfrmHistory::Refresh);
  connect(ui->cbFailed, &QCheckBox::toggled, this, &TfrmHistory::Refresh);
  connect(ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(ui->btnOpenFolder, &QPushButton::clicked, this, &TfrmHistory::OpenFolder);
  connect(ui->twRuns, &QTreeWidget::itemActivated, this, [this] { OpenFolder(); });
  connect(ui->twRuns, &QTreeWidget::currentItemChanged, this,
          [this] { ui->btnOpenFolder->setEnabled(!SelectedFolder().isEmpty()); });
  Refresh();
}

TfrmHistory::~TfrmHistory() = default;

void TfrmHistory::Refresh() {
  ui->twRuns->clear();
  ui->btnOpenFolder->setEnabled(false);
  const TRecord record(FRecordPath);
  if (record.GetState() != TRecord::State::Ready) {
    ui->lblStatus->setText(
        QCoreApplication::translate("Texts", "The record of outputs %1 cannot be used: %2")
            .arg(FromUtf8(record.Path()), FromUtf8(record.Problem())));
    ui->lblStatus->setToolTip(ui->lblStatus->text());
    return;
  }
  RunQuery query;
  query.failedOnly = ui->cbFailed->isChecked();
  query.limit = kShownRuns;
  const std::vector<RecordedRun> runs = record.Runs(query);
  for (const RecordedRun& run : runs) {
    auto* item = new QTreeWidgetItem(ui->twRuns);
    item->setText(0, FromUtf8(platform::LocalTimeText(run.startedMs)));
    item->setText(1, FromUtf8(run.source));
    item->setData(1, kPathRole, FromUtf8(run.source));
    item->setText(2, OutcomeText(run));
    item->setToolTip(1, FromUtf8(run.source));
    item->setToolTip(2, item->text(2));
    for (const RecordedOutput& output : run.outputs) {
      auto* child = new QTreeWidgetItem(item);
      QString text = FromUtf8(output.path);
      if (!output.complete)
        text += QLatin1Char(' ') + QCoreApplication::translate("Texts", "(incomplete)");
      child->setText(1, text);
      child->setData(1, kPathRole, FromUtf8(output.path));
      child->setToolTip(1, text);
    }
  }
  ui->lblStatus->setText(
      runs.empty() ? QCoreApplication::translate("TfrmHistory", "No runs recorded yet.")
                   : QCoreApplication::translate(
                         "TfrmHistory", "Runs shown: %1. Double-click an output to open its folder.")
                         .arg(runs.size()));
  ui->lblStatus->setToolTip(FromUtf8(record.Path()));
}

QString TfrmHistory::StatusText() const { return ui->lblStatus->text(); }

QString TfrmHistory::SelectedFolder() const {
  const QTreeWidgetItem* item = ui->twRuns->currentItem();
  if (!item) return {};
  const QString path = item->data(1, kPathRole).toString();
  return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

void TfrmHistory::OpenFolder() {
  const QString folder = SelectedFolder();
  if (!folder.isEmpty()) FServices.OpenUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
}

void TfrmHistory::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    ui->retranslateUi(this);
    Refresh();
  }
}

}  // namespace vessora
