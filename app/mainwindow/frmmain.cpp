#include "frmmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFocusFrame>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>
#include <QThreadPool>
#include <algorithm>
#include <vector>

#include "anchors.h"
#include "common/texts.h"
#include "batchwindow/frmbatch.h"
#include "historywindow/frmhistory.h"
#include "box_icons.h"
#include "common/contrast_style.h"
#include "common/qt_text.h"
#include "screen_placement.h"
#include "window_parts.h"
#include "vessora/desktop/global_hotkeys.h"
#include "ui_frmmain.h"
#include "common/window_keys.h"
#include "common/window_settings.h"
#include "vessora/app/profile_file.h"
#include "vessora/auxwindows/about.h"
#include "vessora/auxwindows/language_choice.h"
#include "vessora/i18n/qt_language.h"
#include "vessora/auxwindows/egg.h"
#include "vessora/auxwindows/textview.h"
#include "vessora/desktop/shell.h"
#include "vessora/model/batch_names.h"
#include "vessora/model/byte_order_mark.h"
#include "vessora/model/extract_run.h"
#include "vessora/model/extractor.h"
#include "vessora/model/item_list.h"
#include "vessora/model/load_job.h"
#include "vessora/model/load_result.h"
#include "vessora/platform/command_line.h"
#include "vessora/model/batch_run.h"
#include "vessora/platform/system.h"
#include "vessora/platform/version.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {
namespace {

constexpr const char* kTitleTag = "Kestrow";
// The size of the area above the status line at design time; the anchors
// measure every resize against it.
constexpr QSize kDesignCentralSize(444, 387);

// A long tooltip as rich text, which Qt wraps at a readable width (plain
// text stays one line, as wide as the screen). Text that is rich already
// is left as it is.
QString WrappedToolTip(const QString& text) {
  if (text.isEmpty() || Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

// The caption of an error box. The Simplified Chinese keeps the English
// word the window has always shown there; Traditional Chinese words it.
QString ErrorCaption() { return QCoreApplication::translate("TfrmMain", "Error"); }

}  // namespace

QString ComposeTitle(const QString& caption, std::uint32_t version) {
  return QStringLiteral("%1-%2 (\"%3\")")
      .arg(caption, FromUtf8(platform::FormatVersion(version)), QLatin1String(kTitleTag));
}

TfrmMain::TfrmMain(TfrmMainOptions options, QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TfrmMain>()),
      FOptions(std::move(options)),
      FLoadPool(std::make_unique<QThreadPool>()) {
  ui->setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  const StatusLine statusLine = AddStatusLine(ui->StatusBar1);
  FStatusText = statusLine.text;
  FOpenFolderLink = statusLine.openFolder;
  FProgress = statusLine.progress;
  connect(FOpenFolderLink, &QLabel::linkActivated, this,
          [this] { FOptions.services.OpenUrl(QUrl::fromLocalFile(FLastOutputFolder)); });

  // The design size is the client area with the status line at the bottom.
  resize(kDesignCentralSize.width(),
         kDesignCentralSize.height() + ui->StatusBar1->sizeHint().height());
  setMinimumSize(kMinClientWidth, kMinClientHeight);
  new AnchorRules(ui->centralwidget, kDesignCentralSize);

  ShowAsFormLabels({ui->edInput, ui->edOutput});

  UpdateBoxIcons();
  // Empty check boxes stay visible under a dark theme.
  auto* contrast = new TContrastStyle;
  contrast->setParent(this);
  ui->CheckListBox1->setStyle(contrast);
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setStyle(contrast);
  // The focused control is ringed, whichever it is.
  FFocusFrame = new QFocusFrame(this);
  FFocusFrame->setObjectName(QStringLiteral("FocusRing"));
  FFocusFrame->setStyle(contrast);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    FFocusFrame->setWidget(now && now->window() == this ? now : nullptr);
  });
  RetranslateTexts();

  BindButtonsToActions(this, {{ui->SpeedButton1, ui->atnInputFile},
                              {ui->SpeedButton2, ui->atnOutputDir},
                              {ui->SpeedButton4, ui->atnCheckAll},
                              {ui->SpeedButton3, ui->atnUncheckAll}});
  connect(ui->atnInputFile, &QAction::triggered, this, &TfrmMain::atnInputFileExecute);
  connect(ui->atnOutputDir, &QAction::triggered, this, &TfrmMain::atnOutputDirExecute);
  connect(ui->atnCheckAll, &QAction::triggered, this, &TfrmMain::atnCheckAllExecute);
  connect(ui->atnUncheckAll, &QAction::triggered, this, &TfrmMain::atnUncheckAllExecute);
  // The batch window: Ctrl+B anywhere in the window, and the list's menu.
  addAction(ui->atnBatchWindow);
  ui->CheckListBox1->addAction(ui->atnBatchWindow);
  ui->CheckListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(ui->atnBatchWindow, &QAction::triggered, this, &TfrmMain::atnBatchWindowExecute);
  // The history of runs: Ctrl+H, and the list's menu.
  addAction(ui->atnHistory);
  ui->CheckListBox1->addAction(ui->atnHistory);
  connect(ui->atnHistory, &QAction::triggered, this, &TfrmMain::OpenHistory);

  connect(ui->edInput, &QLineEdit::textChanged, this, &TfrmMain::edInputChange);
  // Whatever puts a folder into the field while it shows the chosen one
  // chooses it (the dialog, and tests that set the field directly).
  connect(ui->edOutput, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (FShowingOutput == 0 && !ui->cbSource->isChecked()) FChosenOutput = text;
  });
  // Like the check box's click event, this also follows changes the program
  // makes (loading the settings).
  connect(ui->cbSource, &QCheckBox::toggled, this, &TfrmMain::cbSourceClick);
  connect(ui->LinkLabel1, &QLabel::linkActivated, this, &TfrmMain::LinkLabel1LinkClick);
  connect(ui->CheckListBox1, &QListWidget::itemChanged, this, &TfrmMain::OnItemChanged);
  connect(ui->btnExtract, &QPushButton::clicked, this, &TfrmMain::btnExtractClick);
  connect(ui->btnPause, &QPushButton::clicked, this, &TfrmMain::btnPauseClick);
  connect(ui->btnAbort, &QPushButton::clicked, this, &TfrmMain::btnAbortClick);
  connect(ui->btnBatch, &QPushButton::clicked, this, &TfrmMain::btnBatchClick);
  connect(ui->Button1, &QPushButton::clicked, this, &TfrmMain::Button1Click);

  // The local Ctrl+1 ... Ctrl+9, acting while the window has the focus;
  // the system-wide ones (GlobalHotkeys=1) take the keys before them.
  AddDigitShortcuts(this, [this](int digit) { WMHotKey(digit); });

  Timer1.setInterval(500);
  connect(&Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

  // Key preview: the window sees its keys before the focused control.
  qApp->installEventFilter(this);

  FormCreate();
}

TfrmMain::~TfrmMain() {
  // The batch window goes first: its closing moves the focus, which this
  // window follows with parts that are already gone once Qt deletes the
  // children.
  delete FBatch;
  FBatch = nullptr;
  delete FHistory;
  FHistory = nullptr;
  if (QCoreApplication::instance()) qApp->removeEventFilter(this);
  Timer1.stop();
  // A load's tools are ended before the window goes; its result, posted to
  // this window, is dropped with it.
  CancelLoad();
  FLoadPool->waitForDone();
  FHotkeys.reset();
  FRun.reset();
  FExtractor.reset();
}

void TfrmMain::FormCreate() {
  // Known first: whether the hotkeys grab the keys system-wide is a setting.
  FSettingsPath = FOptions.settingsPath ? *FOptions.settingsPath : SettingsFilePath();
  FSettingsFallback = FOptions.settingsFallbackPath ? *FOptions.settingsFallbackPath
                      : FOptions.settingsPath       ? std::string()
                                                    : SettingsFallbackPath();
  RegisterTrackHotkeys();
  FAboutShown = false;
  const QString title = ComposeTitle(
      windowTitle(),
      platform::FileVersionNumber(ToNative(QCoreApplication::applicationFilePath())));
  setWindowTitle(title);
  FOptions.services.TaskbarState(tbpsNone);

  if (!ToolsPresent()) {
    const QString text =
        QCoreApplication::translate("TfrmMain", "Please run the program from the \"MKVToolNix\" folder!\n\n" "If you do not have \"MKVToolNix\", click \"OK\" to download it from:\n") +
        QLatin1String(kToolsDownloadPage);
    if (Message(title, text, QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Cancel) ==
        QMessageBox::Ok)
      FOptions.services.OpenUrl(QUrl(QLatin1String(kToolsDownloadPage)));
    FTerminated = true;
    return;
  }

  setAcceptDrops(true);
  FExtractor = FOptions.toolFolder ? std::make_unique<TMkvExtractor>(*FOptions.toolFolder)
                                   : std::make_unique<TMkvExtractor>();
  FExtList.clear();
  FTrackCaptionList.clear();
  LoadSettings();
  if (!FOptions.firstArgument.isEmpty())
    OpenChosen(QStringList{FOptions.firstArgument} + FOptions.moreArguments);
  SetControlsEnabled(true);
  UpdateSourceControls();
}

bool TfrmMain::ToolsPresent() const {
  return FOptions.toolFolder ? platform::HoldsBothTools(*FOptions.toolFolder)
                             : TMkvExtractor::IsMkvtoolnixHere();
}

QMessageBox::StandardButton TfrmMain::Message(const QString& caption, const QString& text,
                                              QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons) {
  return FOptions.services.Message(this, caption, text, icon, buttons);
}

QMessageBox::StandardButton TfrmMain::Message(const MessageRequest& request) {
  return FOptions.services.Message(this, request);
}

// --- control states ---------------------------------------------------------

void TfrmMain::SetControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui->SpeedButton1, ui->SpeedButton2, ui->CheckListBox1, ui->cbSource, ui->btnExtract,
           ui->edInput, ui->edOutput, ui->SpeedButton3, ui->SpeedButton4})
    w->setEnabled(enabled);
  ui->btnPause->setEnabled(!enabled);
  ui->btnAbort->setEnabled(!enabled);
  for (QWidget* w : std::initializer_list<QWidget*>{ui->btnBatch, ui->Label3, ui->cmbChapFormat,
                                                    ui->cbMatroska, ui->cbSrt, ui->cbNoBom})
    w->setEnabled(enabled);
}

void TfrmMain::UpdateSourceControls() {
  const bool toSource = ui->cbSource->isChecked();
  ui->edOutput->setEnabled(!toSource);
  ui->SpeedButton2->setEnabled(!toSource);
  ShowOutputFolder();
  ui->btnExtract->setEnabled(!IsBlank(ui->edInput->text()));
  UpdatePauseCaption();
}

void TfrmMain::ShowOutputFolder() {
  // A greyed field holding an old folder would say the files go there.
  const QString shown =
      ui->cbSource->isChecked() ? FolderOf(ui->edInput->text()) : FChosenOutput;
  if (ui->edOutput->text() == shown) return;
  ++FShowingOutput;
  ui->edOutput->setText(shown);
  --FShowingOutput;
}

void TfrmMain::SetChosenOutputFolder(const QString& folder) {
  FChosenOutput = folder;
  ShowOutputFolder();
}

void TfrmMain::UpdatePauseCaption() {
  const bool paused = FExtractor && FExtractor->IsPaused();
  ui->btnPause->setText(paused ? QCoreApplication::translate("TfrmMain", "Resume") : QCoreApplication::translate("TfrmMain", "Pause"));
}

void TfrmMain::Status(const QString& s) {
  Status([s] { return s; });
}

void TfrmMain::Status(std::function<QString()> text, std::function<QString()> note) {
  FStatusMaker = std::move(text);
  FStatusNote = std::move(note);
  FOpenFolderLink->hide();
  ShowStatus();
}

void TfrmMain::ShowStatus() {
  const QString text = FStatusMaker ? FStatusMaker() : QString();
  FStatusText->setText(text);
  // The line may be cut at the window's edge; the tooltip holds all of it.
  FStatusText->setToolTip(FStatusNote ? text + FStatusNote() : text);
}

void TfrmMain::LinkLabel1LinkClick(const QString& link) { FOptions.services.OpenUrl(QUrl(link)); }

// --- keys, close, show, drops -------------------------------------------------

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
    return QMainWindow::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);

  if (type == QEvent::ShortcutOverride) {
    // A focused edit would take Ctrl+A or Ctrl+U for itself; the window's
    // actions come first, whichever control has the focus.
    const QKeySequence pressed(key->keyCombination());
    for (QAction* action : actions()) {
      if (action->isEnabled() && action->shortcut() == pressed) {
        event->ignore();
        return true;
      }
    }
    return false;
  }

  // Esc stops reading a file.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && Loading()) {
    CancelOpen();
    return true;
  }
  return TakeWindowKey(this, watched, key, Timer1.isActive(), ui->btnAbort, ui->btnExtract);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (FTerminated || FClosed) {
    event->accept();
    return;
  }
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // The question let events through, among them perhaps a request to end
  // that closed the window already.
  if (!FClosed) FormClose();
  event->accept();
}

void TfrmMain::UpdateBoxIcons() {
  ui->SpeedButton3->setIcon(StackedBoxesIcon(false, palette()));
  ui->SpeedButton4->setIcon(StackedBoxesIcon(true, palette()));
}

void TfrmMain::ChangeLanguage(const QString& code) {
  ProfileFile ini(FSettingsPath, FSettingsFallback);
  ini.WriteString(MainWindowSettings::kSection, "Language", code.toStdString());
  // A file that cannot be written loses only the choice, not its effect now.
  (void)ini.Save();
  i18n::InstallTranslations(i18n::ChooseLanguage(code));
}

void TfrmMain::RetranslateTexts() {
  FOpenFolderLink->setText(
      QCoreApplication::translate("TfrmMain", "<a href=\"folder\">Open the output folder</a>"));
  FOpenFolderLink->setAccessibleName(QCoreApplication::translate("TfrmMain", "Open the output folder"));
  FProgress->setAccessibleName(QCoreApplication::translate("TfrmMain", "Extraction progress"));
  ui->LinkLabel1->setText(
      QCoreApplication::translate("TfrmMain", "<a href=\"%1\">Visit the project's website</a>&nbsp;&nbsp;")
          .arg(QLatin1String(VESSORA_PROJECT_PAGE)));
  ui->LinkLabel1->setAccessibleName(
      QCoreApplication::translate("TfrmMain", "Visit the project's website"));
  // The design's tooltips of the output options are sentences.
  for (QWidget* option : {static_cast<QWidget*>(ui->cbMatroska), static_cast<QWidget*>(ui->cbSrt),
                          static_cast<QWidget*>(ui->cbNoBom)})
    option->setToolTip(WrappedToolTip(option->toolTip()));
}

void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A link takes its colour from the palette when its text is set: a new
  // palette (the desktop turned dark or light) needs the text set again.
  if (event->type() == QEvent::PaletteChange && FStatusText != nullptr) {
    for (QLabel* link : {ui->LinkLabel1, FOpenFolderLink}) {
      const QString text = link->text();
      link->clear();
      link->setText(text);
    }
  }
  if (event->type() == QEvent::LanguageChange && FStatusText != nullptr) {
    ui->retranslateUi(this);
    setWindowTitle(ComposeTitle(
        windowTitle(),
        platform::FileVersionNumber(ToNative(QCoreApplication::applicationFilePath()))));
    RetranslateTexts();
    // The list's captions and the status line are the window's own texts
    // too: made anew from what they show.
    FTrackCaptionList.clear();
    for (const ListedItem& item : FListedItems) FTrackCaptionList << texts::ItemCaption(item);
    RefreshTrackList();
    const bool linkShown = !FOpenFolderLink->isHidden();
    ShowStatus();
    FOpenFolderLink->setVisible(linkShown);
    const bool paused = FExtractor && FExtractor->IsPaused();
    ui->btnPause->setText(paused ? QCoreApplication::translate("TfrmMain", "Resume")
                                 : QCoreApplication::translate("TfrmMain", "Pause"));
  }
  // A theme switched while the program runs (light to dark) repaints the
  // pictures in its colours.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
    UpdateBoxIcons();
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FFirstShow) {
    FFirstShow = false;
    // Laid out, the window may have grown past a small screen (its status
    // line at a large scale): it shrinks to the screen's free area.
    if (const QScreen* screen = this->screen()) {
      const QSize borders = frameGeometry().size() - this->size();
      const QSize room = screen->availableGeometry().size() - borders;
      if (width() > room.width() || height() > room.height())
        resize(this->size().boundedTo(room).expandedTo(minimumSize()));
    }
    ui->CheckListBox1->setFocus();
  }
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls()) names << url.toLocalFile();
  event->acceptProposedAction();
  WMDropFiles(names);
}

bool TfrmMain::FormCloseQuery() {
  const bool batchRuns = FBatch && FBatch->Running();
  if (!Timer1.isActive() && !batchRuns) return true;
  const bool yes = Message(QCoreApplication::translate("TfrmMain", "Warning"),
                           QCoreApplication::translate("TfrmMain", "The extraction will be aborted. Quit the program now?"),
                           QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel) ==
                   QMessageBox::Ok;
  // The run ends in FormClose, which waits for the tool to go and tidies up.
  if (yes && FRun) FRun->Abort();
  if (yes && FBatch) FBatch->btnAbortClick();
  return yes;
}

void TfrmMain::EndOnRequest() {
  if (FTerminated || FClosed) {
    QCoreApplication::quit();
    return;
  }
  FormClose();
  close();
}

void TfrmMain::FormClose() {
  CancelLoad();
  UnregisterTrackHotkeys();
  // The batch window's run likewise; its settings are saved before ours.
  if (FBatch) FBatch->CloseNow();
  // A run aborted on the way out must not leave half-written files behind:
  // the run removes them as it ends.
  if (FRun) {
    FRun.reset();
    FPresenter.Abandoned();
  }
  SaveSettings();
  // No tick may reach the freed extractor while the application winds down.
  Timer1.stop();
  FExtractor.reset();
  FExtList.clear();
  FTrackCaptionList.clear();
  FContents = {};
  FClosed = true;
}

// --- file opening and the item list -----------------------------------------

void TfrmMain::OpenFile(const QString& fileName) {
  // Whatever was being read gives way to this file.
  CancelLoad();
  ui->edInput->setText(fileName);
  if (FChosenOutput.isEmpty()) SetChosenOutputFolder(FolderOf(ui->edInput->text()));

  FTrackCaptionList.clear();
  FListedItems.clear();
  ui->CheckListBox1->clear();
  FExtList.clear();
  FContents = {};
  FChapterCount = -1;

  const std::string path = ToNative(ui->edInput->text());
  // What can be told without running a tool (missing, a folder, not
  // readable) is told at once.
  const LoadResult checked = CheckSourceFile(path);
  if (checked.status != LoadStatus::Loaded) {
    Status([] { return QCoreApplication::translate("TfrmMain", "Error opening the file."); });
    Message(ErrorCaption(), texts::LoadFailure(checked), QMessageBox::Critical);
    RunAfterLoad();
    return;
  }

  if (!FExtractor) return;
  Status([] { return QCoreApplication::translate("TfrmMain", "Reading the file information..."); });
  FOptions.services.TaskbarState(tbpsIndeterminate);
  auto job = std::make_shared<LoadJob>(*FExtractor, path);
  FLoad = job;
  FLoadPool->start([this, job] {
    auto loaded = std::make_shared<LoadedReport>(job->Run());
    // Handled on the UI thread; dropped when the window is gone by then.
    QMetaObject::invokeMethod(
        this, [this, job, loaded] { LoadFinished(job, *loaded); }, Qt::QueuedConnection);
  });
}

void TfrmMain::LoadFinished(const std::shared_ptr<LoadJob>& job, LoadedReport& loaded) {
  // A load that was cancelled or gave way to another file.
  if (job != FLoad || !FExtractor) return;
  FLoad.reset();
  if (!FExtractor->Install(std::move(loaded))) {
    Status([] { return QCoreApplication::translate("TfrmMain", "Error opening the file."); });
    FOptions.services.TaskbarState(tbpsError);
    Message(ErrorCaption(), texts::LoadFailure(FExtractor->LoadResult()),
            QMessageBox::Critical);
    RunAfterLoad();
    return;
  }
  FOptions.services.TaskbarState(tbpsNone);

  const TrackItems items = FExtractor->ItemList();
  FListedItems = items.Items;
  for (const ListedItem& item : items.Items) FTrackCaptionList << texts::ItemCaption(item);
  for (const std::string& key : items.Keys) FExtList << FromUtf8(key);
  FContents = ReadContents(*FExtractor);
  for (const ListedItem& item : items.Items)
    if (item.kind == ListedItem::Kind::Chapters) FChapterCount = item.chapterCount;

  const bool identified = FExtractor->ListedFromIdentification();
  const bool incomplete = FExtractor->LoadResult().incomplete;
  Status([identified, incomplete] {
    QString note;
    if (identified) note = texts::ListedFromIdentificationNote();
    if (incomplete) note += texts::IncompleteFileNote();
    return note;
  });
  RefreshTrackList();
  ui->CheckListBox1->setFocus();
  RunAfterLoad();
}

void TfrmMain::CancelLoad() {
  if (!FLoad) return;
  FLoad->Cancel();
  FLoad.reset();
}

void TfrmMain::CancelOpen() {
  if (!FLoad) return;
  CancelLoad();
  ui->edInput->clear();
  Status(QString());
  FOptions.services.TaskbarState(tbpsNone);
  RunAfterLoad();
}

void TfrmMain::WhenLoaded(std::function<void()> action) {
  FAfterLoad.push_back(std::move(action));
  if (!Loading()) RunAfterLoad();
}

void TfrmMain::RunAfterLoad() {
  std::vector<std::function<void()>> actions;
  actions.swap(FAfterLoad);
  for (const std::function<void()>& action : actions) action();
}

void TfrmMain::RefreshTrackList() {
  QListWidget* list = ui->CheckListBox1;
  std::vector<bool> marks(static_cast<std::size_t>(FTrackCaptionList.size()), false);
  for (int i = 0; i < FTrackCaptionList.size() && i < list->count(); ++i)
    marks[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
  const int selected = list->currentRow();

  ++FInternalChange;
  list->clear();
  for (int i = 0; i < FTrackCaptionList.size(); ++i) {
    const bool mark = marks[static_cast<std::size_t>(i)];
    // A screen reader reads the line's text, not its check box.
    const QString prefix = FScreenReader && mark ? QStringLiteral("[check] ") : QString();
    auto* item = new QListWidgetItem(prefix + FTrackCaptionList[i]);
    // A screen reader speaks the trailing blanks of a caption ("[eng]  ")
    // as pauses or "blank"; its name leaves them out.
    QString spoken = item->text();
    while (spoken.endsWith(QLatin1Char(' '))) spoken.chop(1);
    item->setData(Qt::AccessibleTextRole, spoken);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(mark ? Qt::Checked : Qt::Unchecked);
    list->addItem(item);
  }
  list->setCurrentRow(selected);
  UpdateItemToolTips();
  --FInternalChange;
}

void TfrmMain::UpdateItemToolTips() {
  QListWidget* list = ui->CheckListBox1;
  ++FInternalChange;
  for (int i = 0; i < list->count() && i < FExtList.size(); ++i) {
    const std::string key = FExtList[i].toStdString();
    QString tip;
    for (const BatchItem& item : FContents.items) {
      if (ItemListKey(item) != key) continue;
      tip = texts::DetailsToolTip({texts::ItemDetails(item, FContents.durationNs, FChapterCount)},
                                  texts::ToolTipLines(list));
      break;
    }
    list->item(i)->setToolTip(tip);
  }
  --FInternalChange;
}

void TfrmMain::OnItemChanged() {
  if (FInternalChange > 0) return;
  // The list is rebuilt after the click that changed the mark has been
  // handled completely, never under the feet of the view that reports it.
  QMetaObject::invokeMethod(this, &TfrmMain::CheckListBox1ClickCheck, Qt::QueuedConnection);
}

void TfrmMain::CheckAllTracks(bool checked) {
  ++FInternalChange;
  for (int i = 0; i < ui->CheckListBox1->count(); ++i)
    ui->CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  --FInternalChange;
  RefreshTrackList();
}

int TfrmMain::CheckedCount() const {
  int count = 0;
  for (int i = 0; i < ui->CheckListBox1->count(); ++i)
    if (ui->CheckListBox1->item(i)->checkState() == Qt::Checked) ++count;
  return count;
}

void TfrmMain::OpenChosen(const QStringList& paths) {
  if (paths.isEmpty()) return;
  const QString first = FromNative(platform::AbsolutePath(ToNative(paths.first())));
  if (paths.size() == 1 && !platform::DirectoryExists(ToNative(first))) {
    OpenFile(first);
    return;
  }
  // The batch window comes up once this window is there, not before it.
  QMetaObject::invokeMethod(
      this, [this, paths] { OpenBatch(paths); }, Qt::QueuedConnection);
}

void TfrmMain::OpenBatch(const QStringList& paths) {
  if (!FExtractor) return;
  QStringList absolute;
  for (const QString& path : paths)
    absolute << FromNative(platform::AbsolutePath(ToNative(path)));
  if (!FBatch) {
    TfrmBatchOptions options;
    options.toolFolder = FExtractor->ToolFolder;
    options.settingsPath = FSettingsPath;
    options.settingsFallbackPath = FSettingsFallback;
    options.services = FOptions.services;
    FBatch = new TfrmBatch(std::move(options), this);
  }
  // A closed window's list was the last batch; the window starts over.
  if (FBatch->isHidden() && !FBatch->Running()) FBatch->ClearFiles();
  FBatch->AddInputs(absolute);
  if (FBatch->isHidden() && screen() != nullptr) {
    // Over this window and wholly on its screen: centred over a smaller
    // parent, a large window would start above or left of the screen, its
    // title bar out of reach.
    const QRect area = screen()->availableGeometry();
    // The title bar and borders as this window has them.
    const QSize borders = frameGeometry().size() - this->size();
    const QSize size = FBatch->size().boundedTo(area.size() - borders);
    QRect place(QPoint(), size + borders);
    place.moveCenter(frameGeometry().center());
    place.moveLeft(std::clamp(place.left(), area.left(), area.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), area.top(), area.bottom() + 1 - place.height()));
    FBatch->resize(size);
    FBatch->move(place.topLeft());
  }
  FBatch->show();
  FBatch->raise();
  FBatch->activateWindow();
}

void TfrmMain::OpenHistory() {
  if (!FHistory) FHistory = new TfrmHistory(DefaultRecordPath(), FOptions.services, this);
  else FHistory->Refresh();
  FHistory->show();
  FHistory->raise();
  FHistory->activateWindow();
}

void TfrmMain::atnBatchWindowExecute() {
  const QString current = ui->edInput->text();
  OpenBatch(IsBlank(current) ? QStringList() : QStringList{current});
}

void TfrmMain::RegisterTrackHotkeys() {
  if (!FHotkeys)
    FHotkeys = std::make_unique<GlobalDigitHotkeys>([this](int digit) { WMHotKey(digit); });
  // System-wide keys take Ctrl+1 ... Ctrl+9 away from every other program
  // (browsers and terminals use them); GlobalHotkeys=0 leaves them there,
  // and the window's own shortcuts act while it has the focus.
  if (!MainWindowSettings::Load(FSettingsPath, FSettingsFallback, {}).globalHotkeys) {
    FHotkeys->Unregister();
    return;
  }
  FHotkeys->Register();
}

void TfrmMain::UnregisterTrackHotkeys() {
  if (FHotkeys) FHotkeys->Unregister();
}

void TfrmMain::WMHotKey(int digit) {
  QListWidget* list = ui->CheckListBox1;
  const int index = digit - 1;
  if (index >= 0 && index < list->count()) {
    ++FInternalChange;
    QListWidgetItem* item = list->item(index);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    --FInternalChange;
  } else {
    FOptions.services.Beep();
  }
  RefreshTrackList();
}

const QStringList& TfrmMain::MatroskaExtensions() {
  static const QStringList extensions{QStringLiteral(".MKV"), QStringLiteral(".MKA"),
                                      QStringLiteral(".MKS"), QStringLiteral(".MK3D"),
                                      QStringLiteral(".WEBM")};
  return extensions;
}

void TfrmMain::WMDropFiles(const QStringList& fileNames) {
  if (fileNames.isEmpty()) return;
  bool folders = false;
  for (const QString& name : fileNames) {
    const bool folder = !name.isEmpty() && platform::DirectoryExists(ToNative(name));
    folders = folders || folder;
    if (!folder && !MatroskaExtensions().contains(ExtensionOf(name).toUpper())) {
      Message(ErrorCaption(), QCoreApplication::translate("TfrmMain", "Only Matroska files are supported!"),
              QMessageBox::Critical);
      return;
    }
  }
  if (fileNames.size() == 1 && !folders)
    OpenFile(FromNative(platform::AbsolutePath(ToNative(fileNames.first()))));
  else
    OpenBatch(fileNames);
}

void TfrmMain::atnInputFileExecute() {
  QFileDialog dialog(this);
  // Qt reads the patterns from the parentheses; the description before them
  // is what the list shows.
  // The patterns match case-sensitively on Linux; dropped files are taken
  // in any case, and so are the names shown here.
  dialog.setNameFilter(QStringLiteral("*.mkv; *.mka; *.mks; *.mk3d; *.webm "
                                     "(*.mkv *.mka *.mks *.mk3d *.webm "
                                     "*.MKV *.MKA *.MKS *.MK3D *.WEBM)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Several files chosen go to the batch window.
  dialog.setFileMode(QFileDialog::ExistingFiles);
  const QString current = ui->edInput->text();
  if (!current.isEmpty()) dialog.selectFile(current);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.size() == 1)
    OpenFile(chosen.first());
  else
    OpenBatch(chosen);
}

void TfrmMain::atnOutputDirExecute() {
  const QString current = FChosenOutput;
  const QString start =
      platform::DirectoryExists(ToNative(current)) ? current : QString();
  const QString chosen = QFileDialog::getExistingDirectory(
      this, QCoreApplication::translate("TfrmMain", "Choose the output folder:"), start,
      // Read-only: the dialog offers no button that makes a folder.
      QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
  if (!chosen.isEmpty()) SetChosenOutputFolder(chosen);
}

// --- the extraction run -------------------------------------------------------

std::string TfrmMain::OutputFolder() const {
  if (ui->cbSource->isChecked()) return ToNative(FolderOf(ui->edInput->text()));
  // The separator is added even after one that is already there; the tool
  // reads the doubled separator as one.
  return ToNative(ui->edOutput->text()) + platform::PathSeparator();
}

void TfrmMain::btnExtractClick() {
  if (CheckedCount() == 0) {
    Message(QCoreApplication::translate("TfrmMain", "Check the tracks:"), QCoreApplication::translate("TfrmMain", "No item is checked in the track list!"),
            QMessageBox::Critical);
    return;
  }
  DoExtract(false);
}

std::vector<std::string> TfrmMain::CheckedKeys() const {
  std::vector<std::string> keys;
  for (int i = 0; i < ui->CheckListBox1->count() && i < FExtList.size(); ++i)
    if (ui->CheckListBox1->item(i)->checkState() == Qt::Checked)
      keys.push_back(FExtList[i].toStdString());
  return keys;
}

bool TfrmMain::PlannedAsBatchFile() const {
  return ui->cbMatroska->isChecked() || ui->cbSrt->isChecked();
}

RunPlan TfrmMain::PlanAsBatchFile(const std::vector<std::string>& keys, const std::string& folder,
                                  bool skipExisting) const {
  // The same plan as the command line's --container mka and --subtitles
  // srt: the batch's plan of this one file under the single-file names.
  BatchNaming naming;
  naming.ogmChapters = FExtractor->OGM_Chapters;
  naming.rules = FExtractor->OutputNameRules;
  if (ui->cbMatroska->isChecked()) naming.container = BatchNaming::TrackContainer::Matroska;
  if (ui->cbSrt->isChecked()) {
    naming.subtitles = BatchNaming::SubtitleOutput::Srt;
    naming.converter = ConverterProgram();
    naming.converterLanguage = i18n::CodeOf(i18n::CurrentLanguage());
  }
  return PlanItemsRun(FContents, keys, folder, std::move(naming), FExtractor->ToolFolder,
                      skipExisting, FExtractor->Record);
}

TRecord* TfrmMain::Record() {
  if (!FRecord) FRecord.emplace(DefaultRecordPath());
  return FRecord->GetState() == TRecord::State::Ready ? &*FRecord : nullptr;
}

bool TfrmMain::MakeOutputFolder(const std::string& folder, std::vector<std::string>& made) {
  // A missing folder is made with the folders above it, as the command
  // line and the batch do (and as the tools make the folders of their
  // outputs).
  const std::optional<BatchDetail> problem = vessora::MakeOutputFolder(folder, &made);
  if (!problem) return true;
  const BatchDetail detail = *problem;
  Status([detail] { return texts::BatchDetailText(detail); });
  Message(ErrorCaption(), texts::BatchDetailText(detail), QMessageBox::Critical);
  return false;
}

void TfrmMain::DoExtract(bool simulate) {
  Status(QString());
  FExtractor->OGM_Chapters = ui->cmbChapFormat->currentIndex() == 1;
  const std::string folder = OutputFolder();
  // Names as the output folder's file system takes them (a FAT stick or a
  // Windows share on Linux gets the Windows rules).
  FExtractor->OutputNameRules = platform::NameRulesOfFolder(folder);
  const std::vector<std::string> checkedKeys = CheckedKeys();
  const bool asBatchFile = PlannedAsBatchFile();
  if (simulate) {
    if (!asBatchFile) FExtractor->ExtractAll(GroupCheckedKeys(checkedKeys), folder, true);
    return;
  }
  std::vector<std::string> madeFolders;
  if (!MakeOutputFolder(folder, madeFolders)) return;
  FExtractor->Record = Record();
  FRun = std::make_unique<TExtractRun>(*FExtractor);
  FRun->MadeFolders(std::move(madeFolders));
  FRun->TakeOffByteOrderMarks(ui->cbNoBom->isChecked());
  FRun->Record({&*FRecord, platform::AbsolutePath(FExtractor->FileName()),
                !FExtractor->LoadResult().incomplete, "vessora", {}});
  ExtractRunState state =
      asBatchFile ? FRun->Begin([this, checkedKeys, folder](bool skipExisting) {
        return PlanAsBatchFile(checkedKeys, folder, skipExisting);
      })
               : FRun->Begin(GroupCheckedKeys(checkedKeys), folder);
  if (state == ExtractRunState::NeedsConsent) {
    const QMessageBox::StandardButton answer =
        Message(OverwriteQuestion(FRun->Snapshot().existing));
    // Closing the window while the box was open ended the run.
    if (!FRun) return;
    state = FRun->Consent(ConsentFromButton(answer));
  }
  if (state == ExtractRunState::Ready) state = FRun->Start();
  if (state != ExtractRunState::Running) {
    // Nothing runs: refused, nothing left to extract, or no temporary folder.
    const ExtractRunSnapshot ended = FRun->Snapshot();
    FRun.reset();
    if (ended.end == ExtractRunEnd::StageFailed) FOptions.services.Beep();
    Status([ended] { return RunStatusText(ended); });
    return;
  }
  FLastOutputFolder = FromNative(folder);
  FPresenter.Started(this, ui->CheckListBox1);
  FProgress->setValue(0);
  FProgress->show();
  SetControlsEnabled(false);
  Timer1.start();
  Timer1Timer();
  // A run that ended at once has shown its outcome already.
  if (!Timer1.isActive()) return;
  FPresenter.TaskbarRunning();
  Status([] { return QCoreApplication::translate("TfrmMain", "Starting the extraction..."); });
}

void TfrmMain::Timer1Timer() {
  if (!FRun) {
    Timer1.stop();
    return;
  }
  const ExtractRunSnapshot& run = FRun->Poll();
  if (run.state == ExtractRunState::Running) {
    Status([run] { return RunStatusText(run); });
    FProgress->setValue(std::clamp(run.percent, 0, 100));
    FPresenter.Progress(run.percent);
    return;
  }
  const ExtractRunSnapshot ended = run;
  FRun.reset();
  ShowRunEnd(ended);
}

void TfrmMain::ShowRunEnd(const ExtractRunSnapshot& run) {
  // Only the files of finished commands are in `written`: whatever the
  // outcome, those are the user's now.
  const std::vector<std::string>& marksKept = run.marksKept;
  SetControlsEnabled(true);
  UpdateSourceControls();
  FProgress->hide();
  Timer1.stop();
  const RunOutcomeKind kind = run.outcome.kind;
  FPresenter.Ended(kind == RunOutcomeKind::Aborted, ui->CheckListBox1);
  // The outcome judges every command's exit status, not only whether the
  // tool ran to its end.
  Status([run] { return RunStatusText(run); }, [run] { return RemovedNote(run); });
  if (kind == RunOutcomeKind::Success || kind == RunOutcomeKind::Warnings) FOpenFolderLink->show();
  if (kind == RunOutcomeKind::Failed || kind == RunOutcomeKind::PipeError ||
      kind == RunOutcomeKind::ProcessError)
    Message(RunFailureBox(run));
  if (!marksKept.empty())
    Message(QCoreApplication::translate("TfrmMain", "Warning"), texts::ByteOrderMarksKept(marksKept),
            QMessageBox::Warning);
  // Files that stood at an output's name and were not the run's to
  // replace: kept, the output beside them under another name.
  if (!run.relocated.empty())
    Message(QCoreApplication::translate("TfrmMain", "Warning"),
            texts::KeptAndWrittenElsewhere(run.relocated), QMessageBox::Warning);
  if (!run.recordProblem.empty())
    Status(FStatusText->text() + QLatin1Char(' ') +
           texts::RecordUnavailable(FRecord ? FRecord->Path() : DefaultRecordPath(),
                                    run.recordProblem));
}

void TfrmMain::btnPauseClick() {
  const bool pause = !FExtractor->IsPaused();
  if (FRun)
    pause ? FRun->Pause() : FRun->Resume();
  else
    pause ? FExtractor->Pause() : FExtractor->Resume();
  FPresenter.Paused(pause);
  UpdatePauseCaption();
  Timer1Timer();
}

void TfrmMain::btnAbortClick() {
  if (FRun)
    FRun->Abort();
  else
    FExtractor->Abort();
}

void TfrmMain::SetAuxWindows(TfrmTextView* textView, TfrmEgg* egg) {
  FTextView = textView;
  FEgg = egg;
}

void TfrmMain::btnBatchClick() {
  if (!FExtractor) return;
  // Emptied first, so the preview never shows lines of an earlier run.
  FExtractor->ClearCommands();
  std::vector<std::string> lines;
  if (CheckedCount() == 0) {
    lines.push_back(QCoreApplication::translate("TfrmMain", "No commands to process!").toStdString());
  } else {
    const std::vector<std::string> commands = PreviewCommands();
    // The lines as a script runs them (on Windows: a .bat file's, which
    // the first line says, since the prompt reads % differently).
    if (std::string_view(platform::ScriptExtension()) == ".bat")
      lines.push_back(
          QCoreApplication::translate("TfrmMain", "rem The command lines below are for a .bat batch file (not for the command prompt)")
              .toStdString());
    for (const std::string& line : commands) lines.push_back(platform::ScriptLine(line));
  }
  if (FTextView) FTextView->Execute(JoinCommandLines(lines));
}

std::vector<std::string> TfrmMain::PreviewCommands() {
  FExtractor->ClearCommands();
  if (!PlannedAsBatchFile()) {
    DoExtract(true);
    return FExtractor->Commands();
  }
  FExtractor->OGM_Chapters = ui->cmbChapFormat->currentIndex() == 1;
  std::vector<std::string> lines;
  for (const PlannedCommand& command : PlanAsBatchFile(CheckedKeys(), OutputFolder(), false).Commands)
    lines.push_back(command.CommandLine);
  return lines;
}

void TfrmMain::Button1Click() {
  if (!FAboutShown) {
    MessageRequest request{QCoreApplication::translate("TfrmMain", "About"), AboutText(),
                           QMessageBox::Information, QMessageBox::Ok, {}, {}};
    const QString code = QString::fromStdString(
        ProfileFile(FSettingsPath, FSettingsFallback).ReadString(MainWindowSettings::kSection, "Language", std::string()));
    // The box follows a change at once, as the windows behind it do.
    request.extend = [this, code](QMessageBox* box) {
      AddLanguageChoice(box, code, [this, box](const QString& chosen) {
        ChangeLanguage(chosen);
        box->setWindowTitle(QCoreApplication::translate("TfrmMain", "About"));
        box->setText(AboutText());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
          ok->setText(QCoreApplication::translate("TfrmMain", "OK"));
      });
    };
    Message(request);
  } else if (FEgg)
    FEgg->Execute();
  FAboutShown = true;
}

// --- settings -----------------------------------------------------------------

MainWindowSettings TfrmMain::CurrentSettings() const {
  MainWindowSettings current;
  current.left = x();
  current.top = y();
  current.width = width();
  current.height = height();
  current.source = ui->cbSource->isChecked();
  current.output = FChosenOutput.toStdString();
  current.chapterFormat = ui->cmbChapFormat->currentIndex();
  current.screenReader = FScreenReader;
  current.matroskaTracks = ui->cbMatroska->isChecked();
  current.noBom = ui->cbNoBom->isChecked();
  current.subtitlesAsSrt = ui->cbSrt->isChecked();
  return current;
}

void TfrmMain::LoadSettings() {
  // A key that is missing keeps what the window shows; the chapter format
  // and the screen reader mode start off.
  MainWindowSettings defaults = CurrentSettings();
  defaults.chapterFormat = 0;
  defaults.screenReader = false;
  defaults.matroskaTracks = false;
  defaults.noBom = false;
  defaults.subtitlesAsSrt = false;
  const MainWindowSettings stored =
      MainWindowSettings::Load(FSettingsPath, FSettingsFallback, defaults);
  // No larger than the screen's free area (a size kept from a larger
  // screen or a smaller scale), no smaller than the window's least size.
  QSize fitted(std::max(stored.width, minimumWidth()), std::max(stored.height, minimumHeight()));
  if (const QScreen* screen = this->screen())
    fitted = fitted.boundedTo(screen->availableGeometry().size()).expandedTo(minimumSize());
  resize(fitted);
  // A stored place on a monitor that is gone would hide the window.
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
  move(PlacedOnScreens(QRect(QPoint(stored.left, stored.top), size()), screens).topLeft());
  ui->cbSource->setChecked(stored.source);
  SetChosenOutputFolder(FromUtf8(stored.output));
  const int format = stored.chapterFormat;
  ui->cmbChapFormat->setCurrentIndex(format == 0 || format == 1 ? format : -1);
  FScreenReader = stored.screenReader;
  ui->cbMatroska->setChecked(stored.matroskaTracks);
  ui->cbNoBom->setChecked(stored.noBom);
  ui->cbSrt->setChecked(stored.subtitlesAsSrt);
}

void TfrmMain::SaveSettings() {
  if (!CurrentSettings().Save(FSettingsPath, FSettingsFallback))
    Message(QStringLiteral("Permission problems"),
            QCoreApplication::translate("TfrmMain", "Sorry, the settings file could not be saved."), QMessageBox::Warning);
}

}  // namespace vessora
