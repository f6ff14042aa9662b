#pragma once

// What both windows share on their way out to the desktop: the program's
// one style of message box, the questions and boxes a run asks and shows,
// and the services (message boxes, the beep, web pages, the taskbar) that
// tests replace with recorders.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vessora/desktop/taskbar.h"
#include "vessora/model/extract_run.h"

class QWidget;

namespace vessora {

// A message box as a window asks for it.
struct MessageRequest {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  // The OK button's text; empty: "确定".
  QString okText;
  // Shown behind the box's details button; empty: no such button.
  QString details;
  // The button Enter presses; NoButton: the style's choice.
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  // Adds to the box before it shows (the about box's language choice).
  std::function<void(QMessageBox*)> extend = nullptr;
};

// Shows `request` as a modal message box over `parent` and returns the
// button chosen: the program's one style of message box (button texts in
// the program's language whatever the desktop's).
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageRequest& request);

// The question before a run replaces `existing` files (at most ten named):
// 覆盖 (Ok) / 跳过 (Ignore: keep the files there and extract only what is
// missing) / 取消, with 取消 the default button. Both windows ask it.
MessageRequest OverwriteQuestion(const std::vector<std::string>& existing);

// The answer OverwriteQuestion's button stands for: 覆盖 replaces, 跳过
// keeps, anything else (取消, a closed box) refuses.
ConsentAnswer ConsentFromButton(QMessageBox::StandardButton button);

// The box for failed runs: "提取失败" with one line per failure and the
// details (command lines, what the tools printed) behind its button.
MessageRequest FailureBox(const QStringList& lines, const QStringList& details);

// The failure box of a single-file run: the tool's whole error line, with
// the failing command line and everything the tool printed as details.
MessageRequest RunFailureBox(const ExtractRunSnapshot& run);

// The windows' ways out to the desktop. Each one left empty uses the real
// thing; tests put recorders in their place.
struct WindowServices {
  // Shows the box modally and returns the button chosen.
  std::function<QMessageBox::StandardButton(QWidget* parent, const MessageRequest&)> messageBox;
  std::function<void()> beep;
  std::function<void(const QUrl&)> openUrl;
  std::function<void(TTaskBarProgressState)> taskbarState;
  std::function<void(std::uint64_t completed, std::uint64_t total)> taskbarValue;

  // Each call goes to the recorder when one is set, else to the real thing
  // (ShowMessageBox, the desktop's beep and web-page opener, the taskbar
  // module).
  QMessageBox::StandardButton Message(QWidget* parent, const MessageRequest& request) const;
  // A plain box: caption, text, icon and buttons.
  QMessageBox::StandardButton Message(QWidget* parent, const QString& caption,
                                      const QString& text, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons = QMessageBox::Ok) const;
  void Beep() const;
  void OpenUrl(const QUrl& url) const;
  void TaskbarState(TTaskBarProgressState state) const;
  void TaskbarValue(std::uint64_t completed, std::uint64_t total) const;
};

}  // namespace vessora
