#pragma once

// The command list window of the batch preview: shows the command lines an
// extraction would run, in a read-only fixed-pitch box, and copies them to
// the clipboard on request.

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TfrmTextView;
}

namespace vessora {

// The text the window shows for a list of command lines: each line, read as
// UTF-8, followed by the platform's line end (platform::LineEnd(): LF on
// Linux, so that the lines paste into a shell script as they are, CR LF on
// Windows); an empty list gives an empty string.
QString JoinCommandLines(const std::vector<std::string>& lines);

class TfrmTextView : public QDialog {
 public:
  // Made once, hidden, at start-up and reused. `parent` only owns the window
  // and keeps it above the main window; the window is placed at the centre
  // of the screen.
  explicit TfrmTextView(QWidget* parent = nullptr);
  ~TfrmTextView() override;

  // Shows `S` (any length; lines ended by the platform's line end) with all of it selected and
  // the text box focused, modally, and waits until the window closes.
  // Returns true when it was closed with "复制并关闭" (or Enter), false for
  // "关闭", Esc or closing the window by other means.
  // Precondition: the window is not already showing.
  bool Execute(const QString& S);

  // "复制并关闭": selects all text and puts the whole text given to Execute on
  // the clipboard, exactly as given (line ends kept), whatever the user
  // selected.
  // The window itself is closed by the caller of this handler.
  void Button2Click();

  QPlainTextEdit* Memo1() const;
  QPushButton* Button1() const;
  QPushButton* Button2() const;

 protected:
  // Retranslates the window's texts when the interface language changes.
  void changeEvent(QEvent* event) override;

 private:
  void SelectAllFromStart();

  std::unique_ptr<Ui::TfrmTextView> ui;
  // The text exactly as Execute got it: the text box stores its lines
  // without their line ends, so the copy must not come from the box.
  QString FText;
};

}  // namespace vessora
