#include "frmbatch.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <algorithm>
#include <utility>

#include "common/texts.h"
#include "mainwindow/qt_text.h"
#include "ui_frmbatch.h"
#include "vessora/app/profile_file.h"
#include "vessora/model/languages.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

enum Column { kColName = 0, kColItems = 1, kColStatus = 2, kColProgress = 3 };

// The progress column paints its value (Qt::UserRole, 0..100; none: no
// bar) as a progress bar; its text stays for screen readers.
class ProgressDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QVariant value = index.data(Qt::UserRole);
    if (!value.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The selection's background first, then the bar inside the cell.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(2, 2, -2, -2);
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = std::clamp(value.toInt(), 0, 100);
    bar.text = index.data(Qt::DisplayRole).toString();
    bar.textVisible = true;
    bar.state = option.state | QStyle::State_Horizontal;
    bar.palette = option.palette;
    bar.fontMetrics = option.fontMetrics;
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
  }
};

// The file name part of a path.
QString FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(platform::PathSeparator());
  return FromNative(cut == std::string::npos ? path : path.substr(cut + 1));
}

QStringList SplitList(const QString& text, const QRegularExpression& separators) {
  QStringList parts = text.split(separators, Qt::SkipEmptyParts);
  for (QString& part : parts) part = part.trimmed();
  parts.removeAll(QString());
  return parts;
}

std::vector<std::string> ToStrings(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& s : list) out.push_back(s.toStdString());
  return out;
}

QStringList FromStrings(const std::vector<std::string>& list) {
  QStringList out;
  for (const std::string& s : list) out << FromUtf8(s);
  return out;
}

QString StateText(const BatchFileStatus& file) {
  switch (file.state) {
    case BatchFileState::Waiting:
      return QCoreApplication::translate("TfrmBatch", "Waiting");
    case BatchFileState::Reading:
      return QCoreApplication::translate("TfrmBatch", "Reading...");
    case BatchFileState::Running:
      return QCoreApplication::translate("TfrmBatch", "Extracting");
    case BatchFileState::Finished:
      break;
  }
  return texts::BatchOutcome(file.outcome, texts::BatchDetailText(file.detail));
}

// A flag condition in the editor's combo box: 不限 / 是 / 否.
int FlagIndex(const std::optional<bool>& flag) { return !flag ? 0 : (*flag ? 1 : 2); }
std::optional<bool> FlagOf(int index) {
  if (index == 1) return true;
  if (index == 2) return false;
  return std::nullopt;
}

}  // namespace

TfrmBatch::TfrmBatch(TfrmBatchOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui(std::make_unique<Ui::TfrmBatch>()),
      FOptions(std::move(options)),
      FLoadPool(std::make_unique<QThreadPool>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("frmBatch"));
  setAcceptDrops(true);
  // Each file is read by two tools at once (mkvinfo and mkvmerge): two
  // files at a time keep two cores busy.
  FLoadPool->setMaxThreadCount(2);

  QHeaderView* header = ui->tblFiles->horizontalHeader();
  header->setSectionResizeMode(kColName, QHeaderView::Interactive);
  header->setSectionResizeMode(kColItems, QHeaderView::Stretch);
  header->setSectionResizeMode(kColStatus, QHeaderView::Interactive);
  header->setSectionResizeMode(kColProgress, QHeaderView::Fixed);
  ui->tblFiles->setColumnWidth(kColName, 200);
  ui->tblFiles->setColumnWidth(kColStatus, 150);
  ui->tblFiles->setColumnWidth(kColProgress, 90);
  ui->tblFiles->setItemDelegateForColumn(kColProgress, new ProgressDelegate(ui->tblFiles));
  // Rows as high as a line of text, not as a button.
  ui->tblFiles->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  ui->lstLanguages->setWrapping(true);
  ui->pbTotal->setRange(0, 100);
  ui->pbTotal->setMaximumWidth(200);
  ui->edTemplate->setPlaceholderText(FromUtf8(std::string(kDefaultNameTemplate)));

  connect(ui->btnAddFiles, &QPushButton::clicked, this, &TfrmBatch::ChooseFiles);
  connect(ui->btnAddFolder, &QPushButton::clicked, this, &TfrmBatch::ChooseFolder);
  connect(ui->btnRemove, &QPushButton::clicked, this, &TfrmBatch::RemoveSelectedFiles);
  connect(ui->btnAddRule, &QPushButton::clicked, this, &TfrmBatch::btnAddRuleClick);
  connect(ui->btnRemoveRule, &QPushButton::clicked, this, &TfrmBatch::btnRemoveRuleClick);
  connect(ui->btnStart, &QPushButton::clicked, this, &TfrmBatch::btnStartClick);
  connect(ui->btnPause, &QPushButton::clicked, this, &TfrmBatch::btnPauseClick);
  connect(ui->btnAbort, &QPushButton::clicked, this, &TfrmBatch::btnAbortClick);
  connect(ui->btnDetails, &QPushButton::clicked, this, &TfrmBatch::btnDetailsClick);
  connect(ui->btnOutput, &QPushButton::clicked, this, &TfrmBatch::ChooseOutputFolder);
  connect(ui->btnDefaultTemplate, &QPushButton::clicked, this,
          [this] { ui->edTemplate->setText(FromUtf8(std::string(kDefaultNameTemplate))); });
  connect(ui->tblFiles, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { ShowDetailsOf({static_cast<std::size_t>(row)}); });
  connect(ui->tblFiles, &QTableWidget::itemSelectionChanged, this, &TfrmBatch::RefreshControls);
  connect(ui->lstRules, &QListWidget::currentRowChanged, this, [this] {
    if (FInternalChange == 0) ShowRuleInEditor();
  });

  // Every control of the rule editor changes the current rule at once.
  for (QCheckBox* box : KindBoxes())
    connect(box, &QCheckBox::toggled, this, &TfrmBatch::EditorChanged);
  connect(ui->lstLanguages, &QListWidget::itemChanged, this, &TfrmBatch::EditorChanged);
  connect(ui->edCodec, &QLineEdit::textChanged, this, &TfrmBatch::EditorChanged);
  connect(ui->edNameWords, &QLineEdit::textChanged, this, &TfrmBatch::EditorChanged);
  connect(ui->cmbDefault, &QComboBox::currentIndexChanged, this, &TfrmBatch::EditorChanged);
  connect(ui->cmbForced, &QComboBox::currentIndexChanged, this, &TfrmBatch::EditorChanged);

  connect(ui->edTemplate, &QLineEdit::textChanged, this, &TfrmBatch::RefreshPreview);
  connect(ui->cmbChapFormat, &QComboBox::currentIndexChanged, this, &TfrmBatch::RefreshPreview);
  connect(ui->rbFolder, &QRadioButton::toggled, this, [this] {
    RefreshControls();
    RefreshPreview();
  });

  Timer1.setInterval(500);
  connect(&Timer1, &QTimer::timeout, this, &TfrmBatch::Timer1Timer);
  qApp->installEventFilter(this);

  LoadSettings();
  RefreshTable();
  RefreshControls();
}

TfrmBatch::~TfrmBatch() {
  if (QCoreApplication::instance()) qApp->removeEventFilter(this);
  Timer1.stop();
  // The run's destructor aborts and waits; the readers finish their file.
  FRun.reset();
  FLoadPool->clear();
  FLoadPool->waitForDone();
}

QList<QCheckBox*> TfrmBatch::KindBoxes() const {
  // In kAllItemKinds order.
  return {ui->cbKindVideo,    ui->cbKindAudio, ui->cbKindSubtitles,  ui->cbKindAttachments,
          ui->cbKindChapters, ui->cbKindTags,  ui->cbKindTimestamps, ui->cbKindCueSheet};
}

// --- the desktop ----------------------------------------------------------------

QMessageBox::StandardButton TfrmBatch::Message(const QString& caption, const QString& text,
                                               QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons) {
  return Message(MessageRequest{caption, text, icon, buttons, {}, {}});
}

QMessageBox::StandardButton TfrmBatch::Message(const MessageRequest& request) {
  return FOptions.services.Message(this, request);
}

void TfrmBatch::Beep() { FOptions.services.Beep(); }

void TfrmBatch::TaskbarState(TTaskBarProgressState state) {
  FOptions.services.TaskbarState(state);
}

void TfrmBatch::TaskbarValue(std::uint64_t completed, std::uint64_t total) {
  FOptions.services.TaskbarValue(completed, total);
}

// --- the files ----------------------------------------------------------------

bool TfrmBatch::AddInputs(const QStringList& paths) {
  if (Running()) return false;
  std::vector<std::string> native;
  for (const QString& path : paths) native.push_back(ToNative(path));
  const InputList inputs = ListInputs(native, ui->cbRecursive->isChecked());
  FInputProblems = texts::InputProblems(inputs.problems);
  FLastSnapshot.reset();
  for (const std::string& file : inputs.files) {
    const bool known = std::any_of(FEntries.begin(), FEntries.end(),
                                   [&](const Entry& e) { return e.path == file; });
    if (known) continue;
    FEntries.push_back(Entry{file, Entry::Load::Reading, std::nullopt, {}, false});
    StartLoading(FEntries.size() - 1);
  }
  RefreshTable();
  SetSummary(FInputProblems.join(QLatin1Char(' ')));
  RefreshControls();
  return true;
}

void TfrmBatch::StartLoading(std::size_t index) {
  ++FPendingLoads;
  const std::string path = FEntries[index].path;
  const std::string tools = FOptions.toolFolder;
  FLoadPool->start([this, path, tools] {
    LoadedFile loaded = LoadBatchFile(path, tools);
    // Delivered on the UI thread; dropped when the window is gone by then
    // (its destructor waits for this reader first).
    QMetaObject::invokeMethod(
        this, [this, path, loaded = std::move(loaded)] { FileLoaded(path, loaded); },
        Qt::QueuedConnection);
  });
}

void TfrmBatch::FileLoaded(const std::string& path, const LoadedFile& loaded) {
  --FPendingLoads;
  // The file may have left the list meanwhile.
  auto it = std::find_if(FEntries.begin(), FEntries.end(), [&](const Entry& e) {
    return e.path == path && e.load == Entry::Load::Reading;
  });
  if (it != FEntries.end()) {
    if (loaded.contents) {
      it->load = Entry::Load::Loaded;
      it->contents = loaded.contents;
      it->listedFromIdentification = loaded.listedFromIdentification;
    } else {
      it->load = Entry::Load::Failed;
      it->loadProblem = texts::LoadFailure(loaded.result);
    }
    RefreshRow(static_cast<int>(it - FEntries.begin()));
  }
  if (FPendingLoads == 0) {
    RefreshLanguages();
    RefreshTable();
    RefreshPreview();
  }
  RefreshControls();
}

void TfrmBatch::ClearFiles() {
  if (Running()) return;
  FEntries.clear();
  FLastSnapshot.reset();
  FInputProblems.clear();
  SetSummary(QString());
  RefreshTable();
  RefreshLanguages();
  RefreshPreview();
  RefreshControls();
}

QStringList TfrmBatch::Files() const {
  QStringList files;
  for (const Entry& e : FEntries) files << FromNative(e.path);
  return files;
}

void TfrmBatch::RemoveSelectedFiles() {
  if (Running()) return;
  std::vector<int> rows;
  for (const QModelIndex& index : ui->tblFiles->selectionModel()->selectedRows())
    rows.push_back(index.row());
  if (rows.empty()) return;
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows)
    if (row >= 0 && static_cast<std::size_t>(row) < FEntries.size())
      FEntries.erase(FEntries.begin() + row);
  FLastSnapshot.reset();
  RefreshTable();
  RefreshLanguages();
  RefreshPreview();
  RefreshControls();
}

void TfrmBatch::ChooseFiles() {
  const QStringList chosen = QFileDialog::getOpenFileNames(
      this, QCoreApplication::translate("TfrmBatch", "Add files"), QString(),
      QStringLiteral("*.mkv; *.mka; *.mks; *.mk3d; *.webm "
                     "(*.mkv *.mka *.mks *.mk3d *.webm *.MKV *.MKA *.MKS *.MK3D *.WEBM)"));
  if (!chosen.isEmpty()) AddInputs(chosen);
}

void TfrmBatch::ChooseFolder() {
  const QString chosen = QFileDialog::getExistingDirectory(
      this, QCoreApplication::translate("TfrmBatch", "Add folder"), QString(),
      QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
  if (!chosen.isEmpty()) AddInputs({chosen});
}

void TfrmBatch::ChooseOutputFolder() {
  const QString current = ui->edOutput->text();
  const QString chosen = QFileDialog::getExistingDirectory(
      this, QCoreApplication::translate("TfrmBatch", "Choose the output folder:"),
      platform::DirectoryExists(ToNative(current)) ? current : QString(),
      QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
  if (chosen.isEmpty()) return;
  ui->edOutput->setText(chosen);
  ui->rbFolder->setChecked(true);
}

std::vector<FileContents> TfrmBatch::LoadedContents(std::size_t limit) const {
  std::vector<FileContents> files;
  for (const Entry& e : FEntries) {
    if (files.size() >= limit) break;
    if (e.contents) files.push_back(*e.contents);
  }
  return files;
}

// --- the table -----------------------------------------------------------------

void TfrmBatch::RefreshTable() {
  QTableWidget* table = ui->tblFiles;
  table->setRowCount(static_cast<int>(FEntries.size()));
  for (int row = 0; row < table->rowCount(); ++row) {
    for (int column = 0; column < table->columnCount(); ++column)
      if (!table->item(row, column)) table->setItem(row, column, new QTableWidgetItem);
    RefreshRow(row);
  }
}

void TfrmBatch::RefreshRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= FEntries.size()) return;
  QTableWidget* table = ui->tblFiles;
  if (!table->item(row, 0)) return;
  const Entry& entry = FEntries[static_cast<std::size_t>(row)];
  const BatchFileStatus* run =
      FLastSnapshot && static_cast<std::size_t>(row) < FLastSnapshot->files.size()
          ? &FLastSnapshot->files[static_cast<std::size_t>(row)]
          : nullptr;

  QTableWidgetItem* name = table->item(row, kColName);
  name->setText(FileNameOf(entry.path));
  name->setToolTip(FromNative(entry.path));

  // During a run the run's own picks; otherwise what the rules pick now.
  QStringList picked;
  if (run && (Running() || !entry.contents)) {
    if (run->contents) picked = texts::DescribeItems(*run->contents, run->selected);
  } else if (entry.contents) {
    for (std::size_t index : Select(*entry.contents, FRules))
      picked << texts::DescribeItem(entry.contents->items[index]);
  }
  QTableWidgetItem* items = table->item(row, kColItems);
  const QString none = entry.contents ? QCoreApplication::translate("TfrmBatch", "(none)") : QString();
  items->setText(picked.isEmpty() ? none : picked.join(QStringLiteral("; ")));
  items->setToolTip(picked.join(QLatin1Char('\n')));

  QString status;
  QVariant progress;
  if (run) {
    status = StateText(*run);
    if (run->state == BatchFileState::Running ||
        (run->state == BatchFileState::Finished && run->progress > 0))
      progress = run->progress;
  } else if (entry.load == Entry::Load::Reading) {
    status = QCoreApplication::translate("TfrmBatch", "Reading...");
  } else if (entry.load == Entry::Load::Failed) {
    status = texts::CannotRead(entry.loadProblem);
  } else if (entry.contents && entry.contents->incomplete) {
    status = QCoreApplication::translate("TfrmBatch", "Ready (incomplete file)");
  } else {
    status = QCoreApplication::translate("TfrmBatch", "Ready");
  }
  QTableWidgetItem* state = table->item(row, kColStatus);
  state->setText(status);
  QString tip = status;
  if (entry.listedFromIdentification)
    tip += QLatin1Char('\n') + texts::ListedFromIdentificationNote();
  if (entry.contents && entry.contents->incomplete)
    tip += QLatin1Char('\n') + texts::IncompleteFileNote();
  state->setToolTip(tip);

  QTableWidgetItem* bar = table->item(row, kColProgress);
  bar->setData(Qt::UserRole, progress);
  bar->setText(progress.isValid() ? QStringLiteral("%1%").arg(progress.toInt()) : QString());
}

// --- rules ---------------------------------------------------------------------

namespace {

QString DescribeRule(const SelectionRule& rule, const QList<QCheckBox*>& kindBoxes) {
  QStringList kinds;
  for (std::size_t i = 0; i < std::size(kAllItemKinds); ++i)
    if (std::find(rule.kinds.begin(), rule.kinds.end(), kAllItemKinds[i]) != rule.kinds.end())
      kinds << kindBoxes[static_cast<int>(i)]->text();
  QString text = kinds.isEmpty() ? QCoreApplication::translate("TfrmBatch", "All types") : kinds.join(QCoreApplication::translate("TfrmBatch", ", "));
  if (!rule.languages.empty())
    text += QStringLiteral(" [%1]").arg(FromStrings(rule.languages).join(QStringLiteral(", ")));
  if (!rule.codecPrefixes.empty())
    text += QCoreApplication::translate("TfrmBatch", " codec %1").arg(FromStrings(rule.codecPrefixes).join(QStringLiteral(", ")));
  if (!rule.nameWords.empty())
    text += QCoreApplication::translate("TfrmBatch", " name contains \"%1\"").arg(FromStrings(rule.nameWords).join(QLatin1Char(' ')));
  if (rule.isDefault) text += *rule.isDefault ? QCoreApplication::translate("TfrmBatch", " default") : QCoreApplication::translate("TfrmBatch", " not default");
  if (rule.isForced) text += *rule.isForced ? QCoreApplication::translate("TfrmBatch", " forced") : QCoreApplication::translate("TfrmBatch", " not forced");
  return text;
}

}  // namespace

int TfrmBatch::CurrentRule() const {
  const int row = ui->lstRules->currentRow();
  return row >= 0 && static_cast<std::size_t>(row) < FRules.size() ? row : -1;
}

void TfrmBatch::SetRules(std::vector<SelectionRule> rules) {
  FRules = std::move(rules);
  ++FInternalChange;
  ui->lstRules->setCurrentRow(-1);
  --FInternalChange;
  RefreshRuleList();
  ++FInternalChange;
  ui->lstRules->setCurrentRow(FRules.empty() ? -1 : 0);
  --FInternalChange;
  ShowRuleInEditor();
  RulesChanged();
}

void TfrmBatch::RefreshRuleList() {
  ++FInternalChange;
  const int current = ui->lstRules->currentRow();
  while (ui->lstRules->count() > static_cast<int>(FRules.size()))
    delete ui->lstRules->takeItem(ui->lstRules->count() - 1);
  while (ui->lstRules->count() < static_cast<int>(FRules.size()))
    ui->lstRules->addItem(QString());
  const QList<QCheckBox*> boxes = KindBoxes();
  for (std::size_t i = 0; i < FRules.size(); ++i) {
    QListWidgetItem* item = ui->lstRules->item(static_cast<int>(i));
    item->setText(QStringLiteral("%1. %2").arg(i + 1).arg(DescribeRule(FRules[i], boxes)));
    item->setToolTip(FromUtf8(FormatRule(FRules[i])));
  }
  ui->lstRules->setCurrentRow(std::min(current, static_cast<int>(FRules.size()) - 1));
  --FInternalChange;
}

void TfrmBatch::ShowRuleInEditor() {
  const int current = CurrentRule();
  const SelectionRule rule = current >= 0 ? FRules[static_cast<std::size_t>(current)]
                                          : SelectionRule{};
  ++FInternalChange;
  const QList<QCheckBox*> boxes = KindBoxes();
  for (std::size_t i = 0; i < std::size(kAllItemKinds); ++i)
    boxes[static_cast<int>(i)]->setChecked(
        std::find(rule.kinds.begin(), rule.kinds.end(), kAllItemKinds[i]) != rule.kinds.end());
  ui->edCodec->setText(FromStrings(rule.codecPrefixes).join(QStringLiteral(", ")));
  ui->edNameWords->setText(FromStrings(rule.nameWords).join(QLatin1Char(' ')));
  ui->cmbDefault->setCurrentIndex(FlagIndex(rule.isDefault));
  ui->cmbForced->setCurrentIndex(FlagIndex(rule.isForced));
  --FInternalChange;
  RefreshLanguages();
  RefreshControls();
}

void TfrmBatch::RefreshLanguages() {
  const int current = CurrentRule();
  const std::vector<std::string> wanted =
      current >= 0 ? FRules[static_cast<std::size_t>(current)].languages
                   : std::vector<std::string>{};
  std::vector<FileContents> files;
  for (const Entry& e : FEntries)
    if (e.contents) files.push_back(*e.contents);
  QStringList offered = FromStrings(LanguagesOf(files));
  // A language the rule names stays on offer even when no file has it.
  auto same = [](const QString& a, const QString& b) {
    return CanonicalLanguage(a.toStdString()) == CanonicalLanguage(b.toStdString());
  };
  for (const std::string& language : wanted)
    if (std::none_of(offered.begin(), offered.end(),
                     [&](const QString& o) { return same(o, FromUtf8(language)); }))
      offered << FromUtf8(language);

  ++FInternalChange;
  ui->lstLanguages->clear();
  for (const QString& language : offered) {
    auto* item = new QListWidgetItem(language, ui->lstLanguages);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool on = std::any_of(wanted.begin(), wanted.end(),
                                [&](const std::string& w) { return same(FromUtf8(w), language); });
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  --FInternalChange;
}

void TfrmBatch::EditorChanged() {
  if (FInternalChange > 0) return;
  const int current = CurrentRule();
  if (current < 0) return;
  SelectionRule& rule = FRules[static_cast<std::size_t>(current)];
  rule.kinds.clear();
  const QList<QCheckBox*> boxes = KindBoxes();
  for (std::size_t i = 0; i < std::size(kAllItemKinds); ++i)
    if (boxes[static_cast<int>(i)]->isChecked()) rule.kinds.push_back(kAllItemKinds[i]);
  rule.languages.clear();
  for (int i = 0; i < ui->lstLanguages->count(); ++i)
    if (ui->lstLanguages->item(i)->checkState() == Qt::Checked)
      rule.languages.push_back(ui->lstLanguages->item(i)->text().toStdString());
  static const QRegularExpression commas(QStringLiteral("[,，]"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  rule.codecPrefixes = ToStrings(SplitList(ui->edCodec->text(), commas));
  rule.nameWords = ToStrings(SplitList(ui->edNameWords->text(), blanks));
  rule.isDefault = FlagOf(ui->cmbDefault->currentIndex());
  rule.isForced = FlagOf(ui->cmbForced->currentIndex());
  RulesChanged();
}

void TfrmBatch::RulesChanged() {
  RefreshRuleList();
  // What the rules pick is shown again; an earlier run's outcome stays.
  for (int row = 0; row < ui->tblFiles->rowCount(); ++row) RefreshRow(row);
  RefreshPreview();
}

void TfrmBatch::btnAddRuleClick() {
  FRules.push_back(SelectionRule{});
  RefreshRuleList();
  ui->lstRules->setCurrentRow(static_cast<int>(FRules.size()) - 1);
  RulesChanged();
  ui->cbKindVideo->setFocus();
}

void TfrmBatch::btnRemoveRuleClick() {
  const int current = CurrentRule();
  if (current < 0) return;
  FRules.erase(FRules.begin() + current);
  ++FInternalChange;
  RefreshRuleList();
  ui->lstRules->setCurrentRow(std::min(current, static_cast<int>(FRules.size()) - 1));
  --FInternalChange;
  ShowRuleInEditor();
  RulesChanged();
}

// --- naming and the preview ----------------------------------------------------

BatchNaming TfrmBatch::Naming() const {
  BatchNaming naming;
  const QString nameTemplate = ui->edTemplate->text().trimmed();
  naming.nameTemplate = nameTemplate.toStdString();
  if (ui->rbFolder->isChecked())
    naming.outFolder = platform::AbsolutePath(ToNative(ui->edOutput->text().trimmed()));
  naming.ogmChapters = ui->cmbChapFormat->currentIndex() == 1;
  return naming;
}

void TfrmBatch::RefreshPreview() {
  const BatchNaming naming = Naming();
  const auto problem = CheckNameTemplate(
      naming.nameTemplate.empty() ? kDefaultNameTemplate : naming.nameTemplate);
  QString text;
  if (problem) {
    text = texts::TemplateProblemMessage(*problem);
  } else {
    const std::vector<FileContents> files = LoadedContents(kPreviewFiles);
    // Every file of the batch is an input, also those not previewed.
    std::vector<std::string> inputs;
    for (const Entry& e : FEntries) inputs.push_back(e.path);
    const std::vector<FilePlan> plans =
        PlanBatch(files, FRules, naming, FOptions.toolFolder, inputs);
    for (std::size_t i = 0; i < files.size() && i < plans.size(); ++i) {
      text += FileNameOf(files[i].path) + QStringLiteral(":\n");
      if (plans[i].relativeNames.empty()) text += QCoreApplication::translate("TfrmBatch", "    (no item matches the rules)\n");
      for (std::size_t k = 0; k < plans[i].relativeNames.size(); ++k) {
        text += QStringLiteral("    ") + FromNative(plans[i].relativeNames[k]);
        // An output that could not have its name says why.
        for (const RenamedOutput& renamed : plans[i].run.Renamed) {
          if (renamed.given != plans[i].outputs[k]) continue;
          text += (renamed.with == ClashWith::Input
                       ? QCoreApplication::translate("TfrmBatch", "  (\"%1\" is an input file of this batch)")
                       : QCoreApplication::translate("TfrmBatch",
                                                     "  (\"%1\" has the name of another output file)"))
                      .arg(FileNameOf(renamed.wanted));
        }
        text += QLatin1Char('\n');
      }
    }
    if (files.empty()) text = QCoreApplication::translate("TfrmBatch", "(the output file names show here once the files are read)");
  }
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  if (ui->memPreview->toPlainText() != text) ui->memPreview->setPlainText(text);
}

QString TfrmBatch::PreviewText() const { return ui->memPreview->toPlainText(); }

// --- control states ---------------------------------------------------------------

void TfrmBatch::RefreshControls() {
  const bool running = Running();
  const bool idle = !running;
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui->btnAddFiles, ui->btnAddFolder, ui->cbRecursive, ui->grpRules, ui->grpOutput})
    w->setEnabled(idle);
  ui->btnRemove->setEnabled(idle && !ui->tblFiles->selectionModel()->selectedRows().isEmpty());
  const bool hasRule = CurrentRule() >= 0;
  ui->btnRemoveRule->setEnabled(hasRule);
  ui->pnlKinds->setEnabled(hasRule);
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lstLanguages, ui->edCodec,
                                                    ui->edNameWords, ui->cmbDefault,
                                                    ui->cmbForced})
    w->setEnabled(hasRule);
  const bool toFolder = ui->rbFolder->isChecked();
  ui->edOutput->setEnabled(toFolder);
  ui->btnOutput->setEnabled(toFolder);
  ui->btnStart->setEnabled(idle && !FEntries.empty() && !Reading());
  ui->btnPause->setEnabled(running);
  ui->btnAbort->setEnabled(running);
  const bool paused = FRun && FRun->IsPaused();
  ui->btnPause->setText(paused ? QCoreApplication::translate("TfrmBatch", "Resume (&P)") : QCoreApplication::translate("TfrmBatch", "&Pause"));
  bool anyFailed = false;
  for (std::size_t row = 0; row < FEntries.size(); ++row) anyFailed = anyFailed || RowFailed(row);
  ui->btnDetails->setEnabled(anyFailed);
}

void TfrmBatch::SetSummary(const QString& text) {
  ui->lblSummary->setText(text);
  ui->lblSummary->setToolTip(text);
}

QString TfrmBatch::SummaryText() const { return ui->lblSummary->text(); }

// --- the run -------------------------------------------------------------------

void TfrmBatch::btnStartClick() {
  if (Running()) return;
  if (FEntries.empty()) return;
  if (Reading()) {
    Message(QCoreApplication::translate("TfrmBatch", "Batch extraction"), QCoreApplication::translate("TfrmBatch", "The files are still being read, please wait."),
             QMessageBox::Information);
    return;
  }
  const BatchNaming naming = Naming();
  const auto problem = CheckNameTemplate(
      naming.nameTemplate.empty() ? kDefaultNameTemplate : naming.nameTemplate);
  if (problem) {
    Message(QCoreApplication::translate("TfrmBatch", "Naming template"), texts::TemplateProblemMessage(*problem),
             QMessageBox::Critical);
    ui->edTemplate->setFocus();
    return;
  }
  if (ui->rbFolder->isChecked() && (ui->edOutput->text().trimmed().isEmpty() ||
                                    !platform::DirectoryExists(naming.outFolder))) {
    Message(QCoreApplication::translate("TfrmBatch", "Output folder"),
            platform::LookUpDenied(naming.outFolder) ? QCoreApplication::translate("TfrmBatch", "No permission to access the output folder!")
                                                     : QCoreApplication::translate("TfrmBatch", "The output folder does not exist!"),
            QMessageBox::Critical);
    ui->edOutput->setFocus();
    return;
  }
  const std::vector<FileContents> files = LoadedContents(FEntries.size());
  const std::vector<FilePlan> plans = PlanBatch(files, FRules, naming, FOptions.toolFolder);
  const bool anything = std::any_of(plans.begin(), plans.end(),
                                    [](const FilePlan& p) { return !p.items.empty(); });
  if (!anything) {
    Message(QCoreApplication::translate("TfrmBatch", "Check the rules:"), QCoreApplication::translate("TfrmBatch", "The rules select no item!"),
             QMessageBox::Critical);
    return;
  }
  std::vector<std::string> existing;
  for (const FilePlan& plan : plans) {
    const std::vector<std::string> more = ExistingOutputs(plan.run);
    existing.insert(existing.end(), more.begin(), more.end());
  }
  bool overwrite = false, skipExisting = false;
  if (!existing.empty()) {
    // Nothing starts unless the user agreed; the window may also have been
    // closed while the box was open. 跳过 takes the files there as done.
    const QMessageBox::StandardButton answer = Message(OverwriteQuestion(existing));
    if (answer != QMessageBox::Ok && answer != QMessageBox::Ignore) return;
    overwrite = answer == QMessageBox::Ok;
    skipExisting = answer == QMessageBox::Ignore;
  }

  std::vector<BatchInput> inputs;
  for (const Entry& e : FEntries) inputs.push_back(BatchInput{e.path, e.contents});
  BatchOptions options;
  options.rules = FRules;
  options.naming = naming;
  options.overwrite = overwrite;
  options.skipExisting = skipExisting;
  options.toolFolder = FOptions.toolFolder;
  FRun = std::make_unique<TBatchRun>();
  if (!FRun->Start(std::move(inputs), std::move(options))) {
    FRun.reset();
    Message(QCoreApplication::translate("TfrmBatch", "Batch extraction"), QCoreApplication::translate("TfrmBatch", "Cannot start the extraction: mkvextract not found."),
             QMessageBox::Critical);
    return;
  }
  FKeepAwake.emplace();
  FLastSnapshot.reset();
  // Disabling the focused control would move the focus somewhere else.
  QWidget* focused = QApplication::focusWidget();
  FFocusBeforeRun = focused && focused->window() == this ? focused : ui->btnStart;
  ui->pbTotal->setValue(0);
  Timer1.start();
  RefreshControls();
  ui->btnAbort->setFocus();
  TaskbarState(tbpsNormal);
  TaskbarValue(0, 100);
  SetSummary(QCoreApplication::translate("TfrmBatch", "Extraction queue waiting..."));
  Timer1Timer();
}

void TfrmBatch::ShowRunSnapshot(const BatchSnapshot& snapshot) {
  FLastSnapshot = snapshot;
  for (int row = 0; row < ui->tblFiles->rowCount(); ++row) RefreshRow(row);
  ui->pbTotal->setValue(std::clamp(snapshot.progress, 0, 100));
}

void TfrmBatch::Timer1Timer() {
  if (!FRun) {
    Timer1.stop();
    return;
  }
  const BatchSnapshot snapshot = FRun->Snapshot();
  if (!FLastSnapshot || FLastSnapshot->revision != snapshot.revision) ShowRunSnapshot(snapshot);
  if (!snapshot.finished) {
    TaskbarValue(static_cast<std::uint64_t>(std::clamp(snapshot.progress, 0, 100)), 100);
    QString text = QCoreApplication::translate("TfrmBatch", "Extracting: %1%").arg(snapshot.progress);
    if (snapshot.current && *snapshot.current < snapshot.files.size())
      text = QCoreApplication::translate("TfrmBatch", "Extracting %1: %2%")
                 .arg(FileNameOf(snapshot.files[*snapshot.current].path))
                 .arg(snapshot.progress);
    if (snapshot.paused) text += QCoreApplication::translate("TfrmBatch", " [click Resume to continue]");
    SetSummary(text);
    return;
  }

  Timer1.stop();
  FRun.reset();
  FKeepAwake.reset();
  RefreshControls();
  QWidget* target = FFocusBeforeRun;
  FFocusBeforeRun = nullptr;
  if (!target || !target->isEnabled() || target->isHidden()) target = ui->btnStart;
  target->setFocus(Qt::OtherFocusReason);
  TaskbarState(tbpsNone);
  QString summary = texts::BatchSummary(snapshot);
  if (snapshot.aborted) {
    summary = QCoreApplication::translate("TfrmBatch", "Aborted. ") + summary;
  } else {
    Beep();
  }
  if (snapshot.failed > 0)
    summary += QCoreApplication::translate("TfrmBatch", " (double-click a failed file or click \"Failure details\" to see the tool's messages)");
  SetSummary(summary);
}

void TfrmBatch::btnPauseClick() {
  if (!FRun) return;
  if (FRun->IsPaused()) {
    FRun->Resume();
    TaskbarState(tbpsNormal);
  } else {
    FRun->Pause();
    TaskbarState(tbpsPaused);
  }
  RefreshControls();
  Timer1Timer();
}

void TfrmBatch::btnAbortClick() {
  if (FRun) FRun->Abort();
}

void TfrmBatch::btnDetailsClick() {
  std::vector<std::size_t> rows;
  for (const QModelIndex& index : ui->tblFiles->selectionModel()->selectedRows())
    rows.push_back(static_cast<std::size_t>(index.row()));
  std::sort(rows.begin(), rows.end());
  // When the selection holds no failed file: all failed files.
  if (std::none_of(rows.begin(), rows.end(), [this](std::size_t row) { return RowFailed(row); })) {
    rows.clear();
    for (std::size_t i = 0; i < FEntries.size(); ++i) rows.push_back(i);
  }
  ShowDetailsOf(rows);
}

bool TfrmBatch::RowFailed(std::size_t row) const {
  if (row >= FEntries.size()) return false;
  if (FLastSnapshot && row < FLastSnapshot->files.size()) {
    // A file the abort kept from starting has nothing to show.
    const BatchFileOutcome outcome = FLastSnapshot->files[row].outcome;
    return outcome != BatchFileOutcome::NotRun && OutcomeSeverity(outcome) >= 2;
  }
  return FEntries[row].load == Entry::Load::Failed;
}

void TfrmBatch::ShowDetailsOf(const std::vector<std::size_t>& rows) {
  QStringList lines;
  QStringList details;
  for (std::size_t row : rows) {
    if (row >= FEntries.size()) continue;
    const Entry& entry = FEntries[row];
    const BatchFileStatus* run =
        FLastSnapshot && row < FLastSnapshot->files.size() ? &FLastSnapshot->files[row] : nullptr;
    const QString name = FileNameOf(entry.path);
    if (!RowFailed(row)) continue;
    if (run) {
      lines << name + QStringLiteral(": ") +
                   texts::BatchOutcome(run->outcome, texts::BatchDetailText(run->detail));
      QString block = FromNative(entry.path) + QLatin1Char('\n');
      if (!run->commandLine.empty()) block += FromUtf8(run->commandLine) + QLatin1Char('\n');
      block += FromUtf8(run->toolOutput);
      details << block.trimmed();
    } else {
      lines << name + QCoreApplication::translate("TfrmBatch", ": cannot read: ") + entry.loadProblem;
      details << FromNative(entry.path) + QLatin1Char('\n') + entry.loadProblem;
    }
  }
  if (lines.isEmpty()) return;
  Message({QCoreApplication::translate("TfrmBatch", "Extraction failed"), lines.join(QLatin1Char('\n')), QMessageBox::Warning,
           QMessageBox::Ok, {}, details.join(QStringLiteral("\n\n"))});
}

// --- keys, drops, closing ----------------------------------------------------------

bool TfrmBatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this)
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier) return false;
  // Esc aborts a running batch, as the abort button does.
  if (key->key() == Qt::Key_Escape && Running()) {
    ui->btnAbort->click();
    return true;
  }
  if (key->key() == Qt::Key_Delete && watched == ui->tblFiles && !Running()) {
    RemoveSelectedFiles();
    return true;
  }
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Enter presses the focused push button, otherwise the start button.
  auto* target = qobject_cast<QPushButton*>(QApplication::focusWidget());
  if (!target || target->window() != this) target = ui->btnStart;
  if (target->isEnabled() && target->isVisible()) target->click();
  return true;
}

void TfrmBatch::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && !Running()) event->acceptProposedAction();
}

void TfrmBatch::dropEvent(QDropEvent* event) {
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) names << url.toLocalFile();
  event->acceptProposedAction();
  AddInputs(names);
}

bool TfrmBatch::CloseQuery() {
  if (!Running()) return true;
  const bool yes =
      Message(QCoreApplication::translate("TfrmBatch", "Warning"), QCoreApplication::translate("TfrmBatch", "The extraction will be aborted. Abort now?"),
               QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  if (yes) btnAbortClick();
  return yes;
}

void TfrmBatch::CloseNow() {
  if (FRun) {
    // The run removes the unfinished outputs of the file it was working on.
    FRun->Abort();
    FRun->Wait();
    Timer1Timer();
  }
  Timer1.stop();
  SaveSettings();
}

void TfrmBatch::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QWidget::changeEvent(event);
}

void TfrmBatch::closeEvent(QCloseEvent* event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  CloseNow();
  event->accept();
}

// --- settings ------------------------------------------------------------------

void TfrmBatch::LoadSettings() {
  const ProfileFile ini(FOptions.settingsPath, FOptions.settingsFallbackPath);
  const int count = ini.ReadInteger(kSection, "Rules", -1);
  std::vector<SelectionRule> rules;
  if (count < 0) {
    // Nothing stored yet: the subtitles of every file.
    SelectionRule subtitles;
    subtitles.kinds = {ItemKind::Subtitles};
    rules.push_back(subtitles);
  }
  for (int i = 1; i <= count; ++i) {
    const std::string key = "Rule" + std::to_string(i);
    const ParsedRule parsed = ParseRule(ini.ReadString(kSection, key.c_str(), ""));
    if (parsed.rule) rules.push_back(*parsed.rule);
  }
  ++FInternalChange;
  ui->edTemplate->setText(FromUtf8(ini.ReadString(kSection, "Template", "")));
  const bool toSource = ini.ReadBool(kSection, "ToSource", true);
  ui->rbSource->setChecked(toSource);
  ui->rbFolder->setChecked(!toSource);
  ui->edOutput->setText(FromUtf8(ini.ReadString(kSection, "Output", "")));
  ui->cbRecursive->setChecked(ini.ReadBool(kSection, "Recursive", false));
  const int format = ini.ReadInteger(kSection, "ChapterFormat", 0);
  ui->cmbChapFormat->setCurrentIndex(format == 1 ? 1 : 0);
  const int width = ini.ReadInteger(kSection, "Width", this->width());
  const int height = ini.ReadInteger(kSection, "Height", this->height());
  resize(std::max(width, minimumSizeHint().width()), std::max(height, minimumSizeHint().height()));
  --FInternalChange;
  SetRules(std::move(rules));
}

void TfrmBatch::SaveSettings() {
  ProfileFile ini(FOptions.settingsPath, FOptions.settingsFallbackPath);
  ini.WriteInteger(kSection, "Rules", static_cast<int>(FRules.size()));
  for (std::size_t i = 0; i < FRules.size(); ++i) {
    const std::string key = "Rule" + std::to_string(i + 1);
    ini.WriteString(kSection, key.c_str(), FormatRule(FRules[i]));
  }
  ini.WriteString(kSection, "Template", ui->edTemplate->text().trimmed().toStdString());
  ini.WriteBool(kSection, "ToSource", ui->rbSource->isChecked());
  ini.WriteString(kSection, "Output", ui->edOutput->text().toStdString());
  ini.WriteBool(kSection, "Recursive", ui->cbRecursive->isChecked());
  ini.WriteInteger(kSection, "ChapterFormat", ui->cmbChapFormat->currentIndex());
  ini.WriteInteger(kSection, "Width", width());
  ini.WriteInteger(kSection, "Height", height());
  if (!ini.Save())
    Message(QStringLiteral("Permission problems"),
             QCoreApplication::translate("TfrmBatch", "Sorry, the settings file could not be saved."), QMessageBox::Warning);
}

}  // namespace vessora
