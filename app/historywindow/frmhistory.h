#pragma once

// The history window: the runs the record of outputs holds (both programs',
// newest first), each with what it wrote, so that a user sees afterwards
// what happened to a file and where its outputs went. It only reads the
// record; a record that cannot be used is named with the reason.

#include <QWidget>
#include <memory>
#include <string>

#include "common/window_services.h"

namespace Ui {
class TfrmHistory;
}

namespace vessora {

class TfrmHistory : public QWidget {
 public:
  // A top-level window over the record at `recordPath` (DefaultRecordPath()
  // for the user's); `parent` only owns it.
  TfrmHistory(std::string recordPath, WindowServices services, QWidget* parent = nullptr);
  ~TfrmHistory() override;

  // Reads the record again: at most kShownRuns runs, the failed and
  // aborted ones only when "Only failed or aborted runs" is checked.
  void Refresh();
  static constexpr int kShownRuns = 500;

  // What the status line says (for tests).
  QString StatusText() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The folder of the selected output (or of the selected run's source);
  // empty when nothing is selected.
  QString SelectedFolder() const;
  void OpenFolder();

  std::unique_ptr<Ui::TfrmHistory> ui;
  std::string FRecordPath;
  WindowServices FServices;
};

}  // namespace vessora
