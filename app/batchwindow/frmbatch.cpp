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
#include <QInputDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QThreadPool>
#include <algorithm>
#include <map>
#include <utility>

#include "batchwindow/batch_view.h"
#include "common/contrast_style.h"
#include "common/qt_text.h"
#include "common/texts.h"
#include "common/window_keys.h"
#include "ui_frmbatch.h"
#include "vessora/app/profile_store.h"
#include "vessora/i18n/qt_language.h"
#include "vessora/model/languages.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

enum Column { kColName = 0, kColItems = 1, kColStatus = 2, kColProgress = 3 };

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

  // The file names take the spare width; a name cut short loses its
  // middle, so that the episode number and the extension stay readable.
  QHeaderView* header = ui->tblFiles->horizontalHeader();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(kColName, QHeaderView::Stretch);
  header->setSectionResizeMode(kColItems, QHeaderView::Interactive);
  header->setSectionResizeMode(kColStatus, QHeaderView::Interactive);
  header->setSectionResizeMode(kColProgress, QHeaderView::Fixed);
  const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  ui->tblFiles->setColumnWidth(kColItems, 24 * digit);
  ui->tblFiles->setColumnWidth(kColStatus, 14 * digit);
  ui->tblFiles->setColumnWidth(kColProgress, std::max(9 * digit, header->sectionSizeHint(kColProgress)));
  ui->tblFiles->setTextElideMode(Qt::ElideMiddle);
  // Rows are picked whole: Tab goes on to the next control.
  ui->tblFiles->setTabKeyNavigation(false);
  ui->tblFiles->setWordWrap(false);
  // The rule editor and the output choices scroll on a small screen, side
  // by side where the window is wide enough, one above the other where not.
  ui->scrGroups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ui->scrGroups->installEventFilter(this);
  ArrangeGroups();
  // Empty check boxes and radio buttons stay visible under a dark theme,
  // those of the language list included, as in the main window.
  auto* contrast = new TContrastStyle;
  contrast->setParent(this);
  ui->lstLanguages->setStyle(contrast);
  for (QAbstractButton* button : findChildren<QAbstractButton*>())
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) button->setStyle(contrast);
  ui->tblFiles->setItemDelegateForColumn(kColProgress, new ProgressDelegate(ui->tblFiles));
  // Rows as high as a line of text, not as a button.
  ui->tblFiles->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  // The list shows three files at least, however little room the screen
  // leaves (the rules scroll instead).
  ui->tblFiles->setMinimumHeight(header->sizeHint().height() +
                                 3 * ui->tblFiles->verticalHeader()->defaultSectionSize() +
                                 2 * ui->tblFiles->frameWidth());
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
  connect(ui->btnSaveProfile, &QPushButton::clicked, this, &TfrmBatch::btnSaveProfileClick);
  connect(ui->btnOutput, &QPushButton::clicked, this, &TfrmBatch::ChooseOutputFolder);
  connect(ui->btnDefaultTemplate, &QPushButton::clicked, this,
          [this] { ui->edTemplate->setText(FromUtf8(std::string(kDefaultNameTemplate))); });
  // The preset is a template value of its own, as --name @media is.
  connect(ui->btnMediaTemplate, &QPushButton::clicked, this,
          [this] { ui->edTemplate->setText(FromUtf8(std::string(kMediaServerNames))); });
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
  for (const FlagControl& control : FlagControls())
    connect(control.box, &QComboBox::currentIndexChanged, this, &TfrmBatch::EditorChanged);
  connect(ui->cmbSize, &QComboBox::currentIndexChanged, this, &TfrmBatch::EditorChanged);

  connect(ui->edTemplate, &QLineEdit::textChanged, this, &TfrmBatch::RefreshPreview);
  connect(ui->cmbChapFormat, &QComboBox::currentIndexChanged, this, &TfrmBatch::RefreshPreview);
  connect(ui->cbMatroska, &QCheckBox::toggled, this, &TfrmBatch::RefreshPreview);
  connect(ui->cbSrt, &QCheckBox::toggled, this, &TfrmBatch::RefreshPreview);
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

std::vector<TfrmBatch::FlagControl> TfrmBatch::FlagControls() const {
  return {{ui->cmbDefault, &SelectionRule::isDefault},
          {ui->cmbForced, &SelectionRule::isForced},
          {ui->cmbHearingImpaired, &SelectionRule::hearingImpaired},
          {ui->cmbCommentary, &SelectionRule::commentary},
          {ui->cmbOriginal, &SelectionRule::original},
          {ui->cmbVisualImpaired, &SelectionRule::visualImpaired},
          {ui->cmbTextDescriptions, &SelectionRule::textDescriptions}};
}

// --- the desktop ----------------------------------------------------------------

QMessageBox::StandardButton TfrmBatch::Message(const QString& caption, const QString& text,
                                               QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons) {
  return FOptions.services.Message(this, caption, text, icon, buttons);
}

QMessageBox::StandardButton TfrmBatch::Message(const MessageRequest& request) {
  return FOptions.services.Message(this, request);
}

// --- the files ----------------------------------------------------------------

bool TfrmBatch::AddInputs(const QStringList& paths) {
  if (Running()) return false;
  std::vector<std::string> native;
  for (const QString& path : paths) native.push_back(ToNative(path));
  const InputList inputs = ListInputs(native, ui->cbRecursive->isChecked());
  FInputProblems = inputs.problems;
  FLastSnapshot.reset();
  for (const std::string& file : inputs.files) {
    const bool known = std::any_of(FEntries.begin(), FEntries.end(),
                                   [&](const Entry& e) { return e.path == file; });
    if (known) continue;
    FEntries.push_back(Entry{file, Entry::Load::Reading, std::nullopt, {}, false});
    StartLoading(FEntries.size() - 1);
  }
  RefreshTable();
  SetSummary([this] { return texts::InputProblems(FInputProblems).join(QLatin1Char(' ')); });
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

  // The items as the run sees them (during a run, or when the file was
  // read by the run only), else as read for the list.
  const FileContents* contents =
      run && run->contents && (Running() || !entry.contents) ? &*run->contents
      : entry.contents                                         ? &*entry.contents
                                                               : nullptr;

  // The file's tooltip: its path, then every item with what is known about
  // it (the timestamps and the cue sheet, which the tool makes from the
  // tracks and chapters, have nothing of their own).
  QTableWidgetItem* name = table->item(row, kColName);
  name->setText(FileNameOf(entry.path));
  QStringList blocks{FromNative(entry.path)};
  if (contents)
    for (const BatchItem& item : contents->items)
      if (item.kind != ItemKind::Timestamps && item.kind != ItemKind::CueSheet)
        blocks << texts::ItemDetails(item, contents->durationNs);
  const int tipLines = texts::ToolTipLines(table);
  name->setToolTip(texts::DetailsToolTip(blocks, tipLines));

  // During a run the run's own picks; otherwise what the rules pick now.
  std::vector<std::size_t> selected;
  if (run && (Running() || !entry.contents))
    selected = run->selected;
  else if (entry.contents)
    selected = Select(*entry.contents, FRules);
  QStringList picked;
  QStringList pickedDetails;
  if (contents)
    for (std::size_t index : selected)
      if (index < contents->items.size()) {
        picked << texts::DescribeItem(contents->items[index]);
        pickedDetails << texts::ItemDetails(contents->items[index], contents->durationNs);
      }
  // Sizes come from reading the whole file, which the run does first.
  if (!Running() && entry.contents && RulesNeedSizes(FRules) && LacksTrackSizes(*entry.contents)) {
    picked << SizesPendingNote();
    pickedDetails << SizesPendingNote();
  }
  QTableWidgetItem* items = table->item(row, kColItems);
  const QString none = entry.contents ? QCoreApplication::translate("TfrmBatch", "(none)") : QString();
  items->setText(picked.isEmpty() ? none : picked.join(QStringLiteral("; ")));
  // The picked items' details, one block each.
  items->setToolTip(pickedDetails.isEmpty()
                        ? QString()
                        : texts::DetailsToolTip(pickedDetails, tipLines));

  QString status;
  QVariant progress;
  if (run) {
    status = StateText(*run);
    if (run->state == BatchFileState::Running ||
        (run->state == BatchFileState::Reading && run->readingSizes) ||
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
  QStringList kindNames;
  for (const QCheckBox* box : KindBoxes()) kindNames << box->text();
  for (std::size_t i = 0; i < FRules.size(); ++i) {
    QListWidgetItem* item = ui->lstRules->item(static_cast<int>(i));
    item->setText(QStringLiteral("%1. %2").arg(i + 1).arg(DescribeRule(FRules[i], kindNames)));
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
  for (const FlagControl& control : FlagControls())
    control.box->setCurrentIndex(FlagIndex(rule.*control.flag));
  ui->cmbSize->setCurrentIndex(static_cast<int>(rule.size));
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
  const i18n::Language shownIn = i18n::CurrentLanguage();
  for (const QString& language : offered) {
    // One entry per language, named in the window's language; its value
    // (the first spelling seen) goes into the rule, where it stands for
    // every spelling of that language (LanguageMatches).
    auto* item = new QListWidgetItem(LanguageEntryText(language.toStdString(), shownIn),
                                     ui->lstLanguages);
    item->setData(Qt::UserRole, language);
    item->setToolTip(LanguageEntrySpellings(language.toStdString()));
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
      rule.languages.push_back(ui->lstLanguages->item(i)->data(Qt::UserRole).toString().toStdString());
  static const QRegularExpression commas(QStringLiteral("[,，]"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  rule.codecPrefixes = ToStrings(SplitList(ui->edCodec->text(), commas));
  rule.nameWords = ToStrings(SplitList(ui->edNameWords->text(), blanks));
  for (const FlagControl& control : FlagControls())
    rule.*control.flag = FlagOf(control.box->currentIndex());
  // The size choices are in SizePick order: 不限, largest, smallest.
  rule.size = static_cast<SelectionRule::SizePick>(std::clamp(ui->cmbSize->currentIndex(), 0, 2));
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
  naming.container = ui->cbMatroska->isChecked() ? BatchNaming::TrackContainer::Matroska
                                                 : BatchNaming::TrackContainer::Raw;
  if (ui->cbSrt->isChecked()) {
    naming.subtitles = BatchNaming::SubtitleOutput::Srt;
    naming.converter = ConverterProgram();
    naming.converterLanguage = i18n::CodeOf(i18n::CurrentLanguage());
  }
  // Names as the file system written to takes them (a FAT stick or a
  // Windows share on Linux gets the Windows rules).
  std::vector<std::string> inputs;
  for (const Entry& e : FEntries) inputs.push_back(e.path);
  naming.rules = OutputNameRulesOf(naming.outFolder, inputs);
  return naming;
}

bool TfrmBatch::NoByteOrderMark() const { return ui->cbNoBom->isChecked(); }

void TfrmBatch::RefreshPreview() {
  const BatchNaming naming = Naming();
  const auto problem = CheckNameTemplate(
      naming.nameTemplate.empty() ? kDefaultNameTemplate : naming.nameTemplate);
  QString text;
  if (problem) {
    text = texts::TemplateProblemMessage(*problem);
  } else {
    // Every file of the batch is an input, also those not previewed.
    std::vector<std::string> inputs;
    for (const Entry& e : FEntries) inputs.push_back(e.path);
    const std::vector<FileContents> files = LoadedContents(kPreviewFiles);
    text = ComposePreview(files, PlanBatch(files, FRules, naming, FOptions.toolFolder, inputs),
                          RulesNeedSizes(FRules));
  }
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
                                                    ui->edNameWords, ui->cmbSize})
    w->setEnabled(hasRule);
  for (const FlagControl& control : FlagControls()) control.box->setEnabled(hasRule);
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
  SetSummary([text] { return text; });
}

void TfrmBatch::SetSummary(std::function<QString()> text) {
  FSummaryMaker = std::move(text);
  ShowSummary();
}

void TfrmBatch::ShowSummary() {
  const QString text = FSummaryMaker ? FSummaryMaker() : QString();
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
  // A folder that is not there yet is made once the run is agreed on (as
  // vessora-cli --out makes it); one that may not be looked into is refused.
  const bool toFolder = ui->rbFolder->isChecked();
  if (toFolder && (ui->edOutput->text().trimmed().isEmpty() ||
                   (!platform::DirectoryExists(naming.outFolder) &&
                    platform::LookUpDenied(naming.outFolder)))) {
    Message(QCoreApplication::translate("TfrmBatch", "Output folder"),
            platform::LookUpDenied(naming.outFolder) ? QCoreApplication::translate("TfrmBatch", "No permission to access the output folder!")
                                                     : QCoreApplication::translate("TfrmBatch", "The output folder does not exist!"),
            QMessageBox::Critical);
    ui->edOutput->setFocus();
    return;
  }
  const std::vector<FileContents> files = LoadedContents(FEntries.size());
  const std::vector<FilePlan> plans = PlanBatch(files, FRules, naming, FOptions.toolFolder);
  // A rule that picks by size picks once the run has read the sizes a
  // file lacks: until then it cannot be said to pick nothing.
  const bool sizesPending =
      RulesNeedSizes(FRules) && std::any_of(files.begin(), files.end(), [](const FileContents& f) {
        return LacksTrackSizes(f);
      });
  const bool anything = sizesPending || std::any_of(plans.begin(), plans.end(), [](const FilePlan& p) {
                          return !p.items.empty();
                        });
  if (!anything) {
    Message(QCoreApplication::translate("TfrmBatch", "Check the rules:"), QCoreApplication::translate("TfrmBatch", "The rules select no item!"),
             QMessageBox::Critical);
    return;
  }
  // The files the run would replace, as they are now: a consent covers
  // exactly these. A name from inside a file never replaces what is not
  // an earlier output of its source, so such files are not asked about.
  std::vector<std::string> existing;
  std::map<std::string, platform::FileStamp> stamps;
  {
    TRecord record(DefaultRecordPath());
    const TRecord* known = record.GetState() == TRecord::State::Ready ? &record : nullptr;
    for (std::size_t i = 0; i < plans.size() && i < files.size(); ++i) {
      const ExistingFiles found = SortExistingFiles(plans[i].run, files[i].path, known);
      existing.insert(existing.end(), found.replaceable.begin(), found.replaceable.end());
      stamps.insert(found.stamps.begin(), found.stamps.end());
    }
  }
  ConsentAnswer consent = ConsentAnswer::Replace;
  if (!existing.empty()) {
    // Nothing starts unless the user agreed; the window may also have been
    // closed while the box was open. 跳过 takes the files there as done.
    consent = ConsentFromButton(Message(OverwriteQuestion(existing)));
    if (consent == ConsentAnswer::Refuse) return;
  }
  std::vector<std::string> madeFolders;
  if (toFolder) {
    if (const std::optional<BatchDetail> notMade = MakeOutputFolder(naming.outFolder, &madeFolders)) {
      Message(QCoreApplication::translate("TfrmBatch", "Output folder"),
              texts::BatchDetailText(*notMade), QMessageBox::Critical);
      ui->edOutput->setFocus();
      return;
    }
  }

  std::vector<BatchInput> inputs;
  for (const Entry& e : FEntries) inputs.push_back(BatchInput{e.path, e.contents});
  BatchOptions options;
  options.rules = FRules;
  options.naming = naming;
  // 覆盖 agrees to the files listed, as they are now; what a file's
  // outputs would replace beyond them (known once it is read) is asked
  // about during the run.
  if (consent == ConsentAnswer::Replace) options.agreed = std::move(stamps);
  options.askConsent = true;
  options.skipExisting = consent == ConsentAnswer::KeepExisting;
  options.toolFolder = FOptions.toolFolder;
  options.noBom = NoByteOrderMark();
  options.madeFolders = madeFolders;
  FRun = std::make_unique<TBatchRun>();
  if (!FRun->Start(std::move(inputs), std::move(options))) {
    FRun.reset();
    Message(QCoreApplication::translate("TfrmBatch", "Batch extraction"), QCoreApplication::translate("TfrmBatch", "Cannot start the extraction: mkvextract not found."),
             QMessageBox::Critical);
    return;
  }
  FLastSnapshot.reset();
  FPresenter.Started(this, ui->btnStart);
  ui->pbTotal->setValue(0);
  Timer1.start();
  RefreshControls();
  ui->btnAbort->setFocus();
  FPresenter.TaskbarRunning();
  SetSummary([] { return QCoreApplication::translate("TfrmBatch", "Starting the extraction..."); });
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
  SetSummary([snapshot] { return BatchRunStatusText(snapshot); });
  if (snapshot.question && !FAsking) {
    // A file's outputs would replace files nobody agreed to: the run waits
    // for the answer. 取消 ends the run.
    FAsking = true;
    const ConsentAnswer answer =
        ConsentFromButton(Message(OverwriteQuestion(snapshot.question->existing)));
    FAsking = false;
    // Closing the window while the box was open ended the run.
    if (!FRun) return;
    FRun->Answer(answer);
    return;
  }
  if (!snapshot.finished) {
    FPresenter.Progress(snapshot.progress);
    return;
  }
  Timer1.stop();
  FRun.reset();
  RefreshControls();
  FPresenter.Ended(snapshot.aborted, ui->btnStart);
}

void TfrmBatch::btnPauseClick() {
  if (!FRun) return;
  const bool pause = !FRun->IsPaused();
  if (pause)
    FRun->Pause();
  else
    FRun->Resume();
  FPresenter.Paused(pause);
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
  Message(FailureBox(lines, details));
}

// --- keys, drops, closing ----------------------------------------------------------

void TfrmBatch::ArrangeGroups() {
  // Narrow enough for the wider of the two groups alone: it scrolls only up
  // and down, where the wheel and the keys follow the focus.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui->scrGroups);
  ui->scrGroups->setMinimumWidth(
      std::max(ui->grpRules->minimumSizeHint().width(), ui->grpOutput->minimumSizeHint().width()) + bar +
      2 * ui->scrGroups->frameWidth());
  const int sideBySide = ui->grpRules->sizeHint().width() + ui->grpOutput->sizeHint().width() +
                         ui->layGroups->spacing() +
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui->scrGroups);
  const auto direction =
      ui->scrGroups->width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (ui->layGroups->direction() != direction) ui->layGroups->setDirection(direction);
}

bool TfrmBatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->scrGroups && event->type() == QEvent::Resize) ArrangeGroups();
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this)
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      watched == ui->tblFiles && !Running()) {
    RemoveSelectedFiles();
    return true;
  }
  return TakeWindowKey(this, watched, key, Running(), ui->btnAbort, ui->btnStart);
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
  if (event->type() == QEvent::LanguageChange) {
    // retranslateUi sets the combo boxes' texts anew, which must not reach
    // the rule as an edit.
    ++FInternalChange;
    ui->retranslateUi(this);
    --FInternalChange;
    // The texts the window makes itself follow too: the languages' names,
    // the rules' descriptions, the table, the preview.
    RefreshLanguages();
    RefreshRuleList();
    RefreshTable();
    RefreshPreview();
    ShowSummary();
    ArrangeGroups();
  }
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
  BatchWindowSettings stored = BatchWindowSettings::Load(
      FOptions.settingsPath, FOptions.settingsFallbackPath, width(), height());
  ++FInternalChange;
  ui->edTemplate->setText(FromUtf8(stored.nameTemplate));
  ui->rbSource->setChecked(stored.toSource);
  ui->rbFolder->setChecked(!stored.toSource);
  ui->edOutput->setText(FromUtf8(stored.output));
  ui->cbRecursive->setChecked(stored.recursive);
  ui->cmbChapFormat->setCurrentIndex(stored.chapterFormat);
  ui->cbMatroska->setChecked(stored.matroska);
  ui->cbNoBom->setChecked(stored.noBom);
  ui->cbSrt->setChecked(stored.subtitlesAsSrt);
  // Never larger than the screen's free area, never smaller than the
  // window needs.
  QSize fitted(std::max(stored.width, minimumSizeHint().width()),
               std::max(stored.height, minimumSizeHint().height()));
  if (const QScreen* screen = this->screen())
    fitted = fitted.boundedTo(screen->availableGeometry().size()).expandedTo(minimumSizeHint());
  resize(fitted);
  --FInternalChange;
  SetRules(std::move(stored.rules));
}

void TfrmBatch::SaveSettings() {
  BatchWindowSettings current;
  current.rules = FRules;
  current.nameTemplate = ui->edTemplate->text().trimmed().toStdString();
  current.toSource = ui->rbSource->isChecked();
  current.output = ui->edOutput->text().toStdString();
  current.recursive = ui->cbRecursive->isChecked();
  current.chapterFormat = ui->cmbChapFormat->currentIndex();
  current.matroska = ui->cbMatroska->isChecked();
  current.noBom = ui->cbNoBom->isChecked();
  current.subtitlesAsSrt = ui->cbSrt->isChecked();
  current.width = width();
  current.height = height();
  if (!current.Save(FOptions.settingsPath, FOptions.settingsFallbackPath))
    Message(QStringLiteral("Permission problems"),
             QCoreApplication::translate("TfrmBatch", "Sorry, the settings file could not be saved."), QMessageBox::Warning);
}

// --- profiles -------------------------------------------------------------------

void TfrmBatch::btnSaveProfileClick() {
  bool ok = false;
  const QString name = QInputDialog::getText(
      this, QCoreApplication::translate("TfrmBatch", "Save as profile"),
      QCoreApplication::translate("TfrmBatch", "Profile name:"), QLineEdit::Normal, QString(), &ok);
  if (ok && !name.isEmpty()) SaveAsProfile(name);
}

bool TfrmBatch::SaveAsProfile(const QString& name) {
  const QString caption = QCoreApplication::translate("TfrmBatch", "Save as profile");
  const std::string native = name.toStdString();
  if (!IsProfileName(native)) {
    Message(caption,
            QCoreApplication::translate(
                "TfrmBatch",
                "This name cannot name a profile: 1 to 64 bytes, without [ ] = / \\ or control "
                "characters, and no blank at either end."),
            QMessageBox::Warning);
    return false;
  }
  ProfileFile settings(FOptions.settingsPath, FOptions.settingsFallbackPath);
  if (ReadProfile(settings, native) &&
      Message(caption,
              QCoreApplication::translate("TfrmBatch", "A profile named %1 exists already. Replace it?")
                  .arg(name),
              QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  const BatchNaming naming = Naming();
  if (const auto problem = CheckNameTemplate(naming.nameTemplate)) {
    Message(QCoreApplication::translate("TfrmBatch", "Naming template"),
            texts::TemplateProblemMessage(*problem), QMessageBox::Warning);
    return false;
  }
  BatchProfile profile;
  profile.rules = FRules;
  profile.nameTemplate = naming.nameTemplate;
  profile.outFolder = naming.outFolder;
  profile.recursive = ui->cbRecursive->isChecked();
  profile.ogmChapters = naming.ogmChapters;
  profile.container = naming.container;
  profile.noBom = NoByteOrderMark();
  WriteProfile(settings, native, profile);
  if (!settings.Save()) {
    Message(QStringLiteral("Permission problems"),
            QCoreApplication::translate("TfrmBatch", "Sorry, the settings file could not be saved."),
            QMessageBox::Warning);
    return false;
  }
  SetSummary(QCoreApplication::translate("TfrmBatch", "Profile %1 saved.").arg(name));
  return true;
}

}  // namespace vessora
