#pragma once

// The main window: open a Matroska file, list its tracks, attachments and
// chapters as checkable lines, extract the checked ones with the progress in
// the status line and on the taskbar, and keep the window's place and the
// output choices in the settings file.
//
// All of it runs on the UI thread, except the reading of a file's report,
// which a LoadJob does on a worker whose result comes back to the UI thread,
// and the extraction's runner, which has a thread of its own. The run
// itself (plan, consent, staging, start, end) is a TExtractRun; the window
// forwards the user's choices to it and shows the snapshots Timer1 polls.

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/run_presenter.h"
#include "common/window_services.h"
#include "common/window_settings.h"
#include "vessora/model/batch_items.h"
#include "vessora/model/item_list.h"
#include "vessora/model/output_files.h"
#include "vessora/model/record.h"

class QLabel;
class QListWidgetItem;
class QFocusFrame;
class QProgressBar;
class QThreadPool;

namespace Ui {
class TfrmMain;
}

namespace vessora {

class TMkvExtractor;
class LoadJob;
struct LoadedReport;
class GlobalDigitHotkeys;
class TfrmTextView;
class TfrmEgg;
class TfrmBatch;
class TfrmHistory;

// Where the MKVToolNix tools can be downloaded, offered when they are missing.
inline constexpr const char* kToolsDownloadPage = "https://mkvtoolnix.download/downloads.html";

struct TfrmMainOptions {
  // The program's first command-line argument; empty when there is none.
  QString firstArgument;
  // The program's further arguments. With any, or when the first names a
  // folder, all of them go to the batch window instead.
  QStringList moreArguments;
  // The folder holding mkvinfo and mkvextract (with its trailing separator);
  // unset: the application's folder, then PATH.
  std::optional<std::string> toolFolder;
  // The settings file; unset: SettingsFilePath().
  std::optional<std::string> settingsPath;
  // Its fallback (see ProfileFile); unset: SettingsFallbackPath() when
  // settingsPath is unset too, else none.
  std::optional<std::string> settingsFallbackPath;
  WindowServices services;
};

class TfrmMain : public QMainWindow {
 public:
  // Builds the window and runs FormCreate: without the tools it shows the
  // missing-tools message, and Terminated() is true afterwards; the caller
  // must then end the program without showing the window (nothing was set
  // up, and closing it would write no settings anyway).
  explicit TfrmMain(TfrmMainOptions options = {}, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // True when FormCreate decided that the program must end.
  bool Terminated() const { return FTerminated; }

  // The command list window (batch preview) and the picture window, made
  // once at start-up after this window and kept for the program's life.
  // Either may be null (the button then shows nothing).
  void SetAuxWindows(TfrmTextView* textView, TfrmEgg* egg);

  // --- the window's operations -------------------------------------------
  void SetControlsEnabled(bool enabled);
  void UpdateSourceControls();
  void UpdatePauseCaption();
  // Shows `s` in the status line (all of it in the line's tooltip); runs
  // no events. A text that stays as it is in every language (empty, a
  // name).
  void Status(const QString& s);
  // Shows what `text` makes in the status line, and makes it again in the
  // new language when the language changes; `note` (when given) adds to
  // the line's tooltip.
  void Status(std::function<QString()> text, std::function<QString()> note = {});
  // Shows the status line's text as its makers make it now.
  void ShowStatus();

  // Empties the list and starts reading `fileName` on a worker, showing
  // "正在读取文件信息..." meanwhile; returns at once (a path that is missing,
  // a folder or unreadable is refused at once). The list is filled, or the
  // failure shown, when the tools are done. A load still running for
  // another file is cancelled first.
  void OpenFile(const QString& fileName);
  // True while a file is being read.
  bool Loading() const { return FLoad != nullptr; }
  // Ends the running load, if any (its tools are killed and reaped on the
  // worker), and leaves the window empty: no file, no list.
  void CancelOpen();
  // Runs `action` once no file is being read: at once when none is, else
  // when the load's result has been shown or the load was cancelled.
  void WhenLoaded(std::function<void()> action);
  void RefreshTrackList();
  void CheckAllTracks(bool checked);
  // The number of checked lines.
  int CheckedCount() const;
  void RegisterTrackHotkeys();
  void UnregisterTrackHotkeys();
  // A system-wide Ctrl+digit (1..9): toggles line digit-1, or beeps.
  void WMHotKey(int digit);
  // Files dropped on the window: one Matroska file is opened here; several
  // files or a folder go to the batch window. A drop holding a file that is
  // not Matroska by its extension is refused.
  void WMDropFiles(const QStringList& fileNames);
  // Shows the batch window (made on first use) with `paths` (files and
  // folders, made absolute): a window that was closed starts over with
  // them, an open one adds them. During its run the paths are not taken.
  void OpenBatch(const QStringList& paths);
  // The batch window; null until first opened.
  TfrmBatch* BatchWindow() const { return FBatch; }
  // Shows the history window (made on first use, read again when shown).
  void OpenHistory();
  // The history window; null until first opened.
  TfrmHistory* HistoryWindow() const { return FHistory; }

  // Builds one command line per kind of checked line; unless `simulate`,
  // makes a missing output folder and starts the run (asking first when it
  // would replace files) and Timer1. With "Tracks as Matroska files"
  // checked, the tracks are remuxed by mkvmerge, one per file, and a
  // simulation records nothing (see PreviewCommands).
  void DoExtract(bool simulate);
  // The command lines the checked lines would run, as the batch preview
  // shows them, without running anything.
  std::vector<std::string> PreviewCommands();

  // Returns whether the window may close now (asks during a run; on yes the
  // run is aborted first).
  bool FormCloseQuery();
  // The closing steps: hotkeys, the unfinished outputs of an aborted run,
  // settings, extractor.
  void FormClose();

  // The system asks the program to end (a logout, SIGTERM, Ctrl+C in the
  // starting terminal): like closing the window, without asking: a run is
  // aborted and its unfinished outputs removed, the settings saved, and the
  // window closed.
  void EndOnRequest();

  void LoadSettings();
  void SaveSettings();

  // --- event handlers ----------------------------------------------------
  void atnInputFileExecute();
  void atnOutputDirExecute();
  void atnCheckAllExecute() { CheckAllTracks(true); }
  void atnUncheckAllExecute() { CheckAllTracks(false); }
  void edInputChange() { UpdateSourceControls(); }
  void cbSourceClick() { UpdateSourceControls(); }
  void CheckListBox1ClickCheck() { RefreshTrackList(); }
  void LinkLabel1LinkClick(const QString& link);
  void btnExtractClick();
  void btnPauseClick();
  void btnAbortClick();
  void btnBatchClick();
  // Ctrl+B and the list's context menu: the batch window with the current
  // file.
  void atnBatchWindowExecute();
  // The about button: the about box the first time, the picture window
  // after that.
  void Button1Click();
  // Polls the run: its progress while it works, its outcome once it ended.
  // Speaks the language `code` names ("en", "zh_CN", "zh_TW"; empty: the
  // system's) from now on, in every open window, and keeps the choice in
  // the settings file (Language=).
  void ChangeLanguage(const QString& code);
  void Timer1Timer();

  // --- state the other parts of the program read ------------------------
  // True once the about button has been pressed in this run.
  bool AboutShown() const { return FAboutShown; }
  // The extractor; null when the tools are missing or after FormClose.
  TMkvExtractor* Extractor() const { return FExtractor.get(); }
  // One item key per line ("tracks=N", "attachments=N", "chapters").
  const QStringList& ExtList() const { return FExtList; }
  // One caption per line, without the screen-reader prefix.
  const QStringList& TrackCaptionList() const { return FTrackCaptionList; }
  bool ScreenReader() const { return FScreenReader; }
  // Enabled exactly while an extraction runs; each tick is Timer1Timer.
  QTimer Timer1;
  // The settings file in use.
  const std::string& SettingsPath() const { return FSettingsPath; }
  // The folder the next extraction writes to, with its trailing separator.
  std::string OutputFolder() const;
  // The output folder the user chose (or the settings or the first opened
  // file gave), kept while "输出至来源目录" is checked and the field shows
  // the source file's folder instead; it is what the settings store.
  const QString& ChosenOutputFolder() const { return FChosenOutput; }

  // The file extensions (upper case, with the dot) that open as Matroska.
  static const QStringList& MatroskaExtensions();

  // The smallest client size: the outer 452 x 330 less a typical frame.
  static constexpr int kMinClientWidth = 444;
  static constexpr int kMinClientHeight = 299;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Retranslates the window when the language changes.
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormCreate();
  bool ToolsPresent() const;
  QMessageBox::StandardButton Message(const QString& caption, const QString& text,
                                      QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons = QMessageBox::Ok);
  QMessageBox::StandardButton Message(const MessageRequest& request);
  void OnItemChanged();
  // The check-all and uncheck-all pictures in the window's palette.
  void UpdateBoxIcons();
  // The output field shows where files will go: the source file's folder
  // while "输出至来源目录" is checked, else the chosen folder.
  void ShowOutputFolder();
  void SetChosenOutputFolder(const QString& folder);
  // What a load read, on the UI thread: installed and listed, or its
  // failure shown; dropped when `job` is no longer the window's load.
  void LoadFinished(const std::shared_ptr<LoadJob>& job, LoadedReport& loaded);
  // Cancels the running load without touching the window.
  void CancelLoad();
  void RunAfterLoad();
  // One or several files chosen in the open dialog or given on the command
  // line: one file that is not a folder is opened here, anything else goes
  // to the batch window.
  void OpenChosen(const QStringList& paths);
  // The window's choices as the settings file keeps them.
  MainWindowSettings CurrentSettings() const;
  // The run has ended: the controls, the status line and the failure box.
  void ShowRunEnd(const ExtractRunSnapshot& run);
  // Each line's tooltip: the details of its item (FContents), in the
  // current language.
  void UpdateItemToolTips();
  // The keys of the checked lines, in list order.
  std::vector<std::string> CheckedKeys() const;
  // Whether the run is planned as one file of a batch: with every track
  // in a Matroska file of its own ("Tracks as Matroska files"), or
  // subtitles made SRT ("Subtitles as SRT").
  bool PlannedAsBatchFile() const;
  // The run of the checked lines into `folder` planned so.
  RunPlan PlanAsBatchFile(const std::vector<std::string>& keys, const std::string& folder,
                          bool skipExisting) const;
  // Makes the output folder when it does not exist yet (`made` gets the
  // folders made); false (after saying why) when it cannot be reached,
  // made or written to.
  bool MakeOutputFolder(const std::string& folder, std::vector<std::string>& made);

  std::unique_ptr<Ui::TfrmMain> ui;
  QLabel* FStatusText = nullptr;
  // "打开输出目录" after a successful run; hidden by the next status text.
  QLabel* FOpenFolderLink = nullptr;
  // The run's percentage, shown only during a run.
  QProgressBar* FProgress = nullptr;
  // The folder the last run wrote to.
  QString FLastOutputFolder;
  QString FChosenOutput;
  // Set while the window itself puts a folder into the output field.
  int FShowingOutput = 0;
  // The ring around the focused control.
  QFocusFrame* FFocusFrame = nullptr;
  TfrmMainOptions FOptions;
  RunPresenter FPresenter{FOptions.services};
  std::string FSettingsPath;
  std::string FSettingsFallback;
  std::unique_ptr<TMkvExtractor> FExtractor;
  std::unique_ptr<GlobalDigitHotkeys> FHotkeys;
  // The load in progress; null when none runs. A cancelled or replaced
  // load runs out on its worker and its result is dropped.
  std::shared_ptr<LoadJob> FLoad;
  // The workers of the loads; waited for (after cancelling) on destruction.
  std::unique_ptr<QThreadPool> FLoadPool;
  std::vector<std::function<void()>> FAfterLoad;
  QStringList FExtList;
  QStringList FTrackCaptionList;
  // The items the list shows, for its captions in another language.
  std::vector<ListedItem> FListedItems;
  // What makes the status line's text and its tooltip's addition.
  std::function<QString()> FStatusMaker;
  std::function<QString()> FStatusNote;
  // The loaded file's items with their details, for the lines' tooltips;
  // empty while no file is listed.
  FileContents FContents;
  // The chapter count of the list's chapters line; -1 without one.
  int FChapterCount = -1;
  bool FScreenReader = false;
  bool FAboutShown = false;
  // The texts set here rather than in the design, in the current language.
  void RetranslateTexts();
  TfrmTextView* FTextView = nullptr;
  TfrmEgg* FEgg = nullptr;
  // A child window of this one, deleted first by the destructor.
  TfrmBatch* FBatch = nullptr;
  TfrmHistory* FHistory = nullptr;
  bool FTerminated = false;
  bool FClosed = false;
  bool FFirstShow = true;
  // The run in progress; null when none is.
  std::unique_ptr<TExtractRun> FRun;
  // The record of outputs, opened at the first run; null pointer inside
  // when it cannot be used (the run then says so and goes on).
  std::optional<TRecord> FRecord;
  TRecord* Record();
  // Set while the window itself changes check marks, so that only the
  // user's toggles count as CheckListBox1ClickCheck.
  int FInternalChange = 0;
};

// The window title: "<caption>-<version> ("Kestrow")".
QString ComposeTitle(const QString& caption, std::uint32_t version);

}  // namespace vessora
