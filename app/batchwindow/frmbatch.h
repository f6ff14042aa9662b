#pragma once

// The batch window "批量提取": many Matroska files at once. The files (and
// the Matroska files of folders) are read in the background; selection
// rules pick the items of every file, a naming template names the outputs
// (with a live preview of the first files' names), and one run extracts
// each file with one mkvextract call, file after file, with pause, resume
// and abort as in the main window, a per-file outcome, a summary line and
// the taskbar progress over the whole batch. The rules, the template and
// the output choice are kept in the settings file's [Batch] section.
//
// All of it runs on the UI thread; reading the files runs on a pool of the
// window's own, and the run (TBatchRun) on its own thread, which the window
// polls with Timer1 like the main window polls its run.

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/run_presenter.h"
#include "common/window_services.h"
#include "common/window_settings.h"
#include "vessora/model/batch.h"

class QThreadPool;
class QCheckBox;
class QComboBox;

namespace Ui {
class TfrmBatch;
}

namespace vessora {

struct TfrmBatchOptions {
  // The folder of the MKVToolNix tools, ending in a separator.
  std::string toolFolder;
  // The settings file; its [Batch] section belongs to this window.
  std::string settingsPath;
  // Its fallback (see ProfileFile); empty: none.
  std::string settingsFallbackPath;
  // The same ways out to the desktop as the main window's.
  WindowServices services;
};

class TfrmBatch : public QWidget {
 public:
  // A top-level window; `parent` (the main window) only owns it. Reads the
  // [Batch] section of the settings file.
  explicit TfrmBatch(TfrmBatchOptions options, QWidget* parent = nullptr);
  // Aborts a run still working (its unfinished outputs are removed) and
  // waits for the files being read.
  ~TfrmBatch() override;

  // Adds the files for `paths` (files as they are, folders as their
  // Matroska files, with subfolders when "包含子文件夹" is checked) to the
  // list, each once, and starts reading them. Paths that give nothing are
  // named in the summary line. Does nothing and returns false during a run.
  bool AddInputs(const QStringList& paths);
  // Empties the list (not during a run).
  void ClearFiles();
  // The files in the list, absolute, in order.
  QStringList Files() const;
  // True while files are being read.
  bool Reading() const { return FPendingLoads > 0; }
  // True while a run works.
  bool Running() const { return Timer1.isActive(); }

  // The rules as the editor holds them.
  const std::vector<SelectionRule>& Rules() const { return FRules; }
  void SetRules(std::vector<SelectionRule> rules);
  // The rule the editor shows; -1 when there is none.
  int CurrentRule() const;
  // The naming and output choices as the controls hold them.
  BatchNaming Naming() const;
  // Whether text subtitles are to lose their byte-order mark.
  bool NoByteOrderMark() const;

  // --- the window's operations -------------------------------------------
  // Starts the run: refuses (with a message) while files are being read,
  // when no rule picks anything, when the template is refused, or when the
  // chosen folder may not be looked into or cannot be made (a missing one
  // is made, with the folders above it, once the run is agreed on); asks
  // before replacing existing outputs (as the main window asks).
  void btnStartClick();
  void btnPauseClick();
  void btnAbortClick();
  // The tool's messages of the failed files (the selected rows', else all
  // failed ones) in a message box with the command lines behind its details
  // button.
  void btnDetailsClick();
  // Asks for a name and saves the rules and output choices as a profile
  // (SaveAsProfile).
  void btnSaveProfileClick();
  // Saves the rules, the template, the output choice, "包含子文件夹", the
  // chapter format, the one-track Matroska files and the byte-order mark
  // choice as the profile `name` in the settings file, for vessora-cli;
  // existing outputs are refused there unless the command says otherwise.
  // A name that cannot name a profile is refused with a message, and a
  // profile of that name is replaced only after asking. True when saved.
  bool SaveAsProfile(const QString& name);
  void btnAddRuleClick();
  void btnRemoveRuleClick();
  // Polls the run: shows its snapshot, and its summary once it ended.
  void Timer1Timer();

  // Whether the window may close now: asks during a run, and aborts it on
  // yes.
  bool CloseQuery();
  // The closing steps: aborts a run and waits for it (its unfinished
  // outputs go), saves the settings. Safe to call more than once.
  void CloseNow();

  void LoadSettings();
  void SaveSettings();

  // The last line of the summary ("23 个文件成功, 1 个失败", problems with
  // the given paths, ...).
  QString SummaryText() const;
  // The preview's text.
  QString PreviewText() const;

  // Enabled exactly while a run works.
  QTimer Timer1;

  // The settings file's section of this window (see BatchWindowSettings).
  static constexpr const char* kSection = BatchWindowSettings::kSection;
  // How many files the preview shows.
  static constexpr int kPreviewFiles = 3;

 protected:
  // Retranslates the window's design texts when the language changes.
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // One file of the list.
  struct Entry {
    std::string path;  // absolute, native
    enum class Load { Reading, Loaded, Failed } load = Load::Reading;
    std::optional<FileContents> contents;
    QString loadProblem;        // why it could not be read
    bool listedFromIdentification = false;
  };

  QMessageBox::StandardButton Message(const MessageRequest& request);
  QMessageBox::StandardButton Message(const QString& caption, const QString& text,
                                      QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons = QMessageBox::Ok);

  void StartLoading(std::size_t index);
  void FileLoaded(const std::string& path, const LoadedFile& loaded);
  // Rebuilds the table's rows from the entries and, after a run, the run's
  // last snapshot.
  void RefreshTable();
  void RefreshRow(int row);
  void ShowRunSnapshot(const BatchSnapshot& snapshot);
  // The languages found in the read files, plus those the current rule
  // names, as checkable entries.
  void RefreshLanguages();
  void RefreshRuleList();
  void ShowRuleInEditor();
  // Reads the editor into the current rule, and shows what changes.
  void EditorChanged();
  void RulesChanged();
  void RefreshPreview();
  void RefreshControls();
  // The two groups side by side when the scroll area is wide enough for
  // both, else one above the other.
  void ArrangeGroups();
  // The summary line: a text that stays as it is in every language, or
  // what `text` makes, made again when the language changes.
  void SetSummary(const QString& text);
  void SetSummary(std::function<QString()> text);
  void ShowSummary();
  void ChooseFiles();
  void ChooseFolder();
  void ChooseOutputFolder();
  void RemoveSelectedFiles();
  // The failed files among `rows` in one message box; nothing when none.
  void ShowDetailsOf(const std::vector<std::size_t>& rows);
  // Whether the file of `row` failed: in the last run, else when read.
  bool RowFailed(std::size_t row) const;
  std::vector<FileContents> LoadedContents(std::size_t limit) const;
  QList<QCheckBox*> KindBoxes() const;
  // The editor's flag conditions: each combo box (不限/是/否) with the
  // rule's field it stands for.
  struct FlagControl {
    QComboBox* box;
    std::optional<bool> SelectionRule::*flag;
  };
  std::vector<FlagControl> FlagControls() const;

  std::unique_ptr<Ui::TfrmBatch> ui;
  TfrmBatchOptions FOptions;
  std::vector<Entry> FEntries;
  std::vector<SelectionRule> FRules;
  std::unique_ptr<QThreadPool> FLoadPool;
  int FPendingLoads = 0;
  std::unique_ptr<TBatchRun> FRun;
  // The run's question about existing files is on screen (the timer keeps
  // ticking while the box is open).
  bool FAsking = false;
  RunPresenter FPresenter{FOptions.services};
  // The last snapshot of the run in progress or of the last run; cleared
  // when the list changes.
  std::optional<BatchSnapshot> FLastSnapshot;
  std::vector<InputProblem> FInputProblems;
  std::function<QString()> FSummaryMaker;
  int FInternalChange = 0;
};

}  // namespace vessora
