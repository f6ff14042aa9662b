#include "common/window_services.h"

#include <QCoreApplication>
#include <QAbstractButton>

#include "common/qt_text.h"
#include "common/texts.h"
#include "vessora/desktop/shell.h"
#include "vessora/model/output_files.h"
#include "vessora/runner/console_redirector.h"

namespace vessora {

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageRequest& request) {
  QMessageBox box(request.icon, request.caption, request.text, request.buttons, parent);
  // The texts around the buttons are Chinese and name them ("点击 \"确定\""),
  // so the buttons say the same whatever the desktop's language.
  if (QAbstractButton* ok = box.button(QMessageBox::Ok))
    ok->setText(request.okText.isEmpty() ? QCoreApplication::translate("TfrmMain", "OK") : request.okText);
  if (!request.details.isEmpty()) box.setDetailedText(request.details);
  if (request.defaultButton != QMessageBox::NoButton) box.setDefaultButton(request.defaultButton);
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
    cancel->setText(QCoreApplication::translate("TfrmMain", "Cancel"));
  if (QAbstractButton* skip = box.button(QMessageBox::Ignore))
    skip->setText(QCoreApplication::translate("TfrmMain", "Skip"));
  if (request.extend) request.extend(&box);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

MessageRequest OverwriteQuestion(const std::vector<std::string>& existing) {
  return MessageRequest{
      QCoreApplication::translate("TfrmMain", "Files exist"),
      QCoreApplication::translate("TfrmMain", "These files exist already; the extraction would replace them:\n\n%1\n\nReplace them?")
          .arg(texts::DescribeFiles(existing)),
      QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Ignore | QMessageBox::Cancel,
      QCoreApplication::translate("TfrmMain", "Replace"), {},
      // Replacing files is never what a stray Enter should do.
      QMessageBox::Cancel};
}

ConsentAnswer ConsentFromButton(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok: return ConsentAnswer::Replace;
    case QMessageBox::Ignore: return ConsentAnswer::KeepExisting;
    default: return ConsentAnswer::Refuse;
  }
}

MessageRequest FailureBox(const QStringList& lines, const QStringList& details) {
  return {QCoreApplication::translate("TfrmBatch", "Extraction failed"), lines.join(QLatin1Char('\n')), QMessageBox::Warning,
          QMessageBox::Ok, {}, details.join(QStringLiteral("\n\n"))};
}

MessageRequest RunFailureBox(const ExtractRunSnapshot& run) {
  QStringList details;
  const int index = run.outcome.command;
  if (index >= 0 && static_cast<std::size_t>(index) < run.results.size()) {
    const CommandResult& failed = run.results[static_cast<std::size_t>(index)];
    details << FromUtf8(failed.commandLine) + QStringLiteral("\n\n") +
                   FromUtf8(ReadableToolOutput(failed.output));
  }
  return FailureBox({texts::RunFailureMessage(run.outcome)}, details);
}

QMessageBox::StandardButton WindowServices::Message(QWidget* parent,
                                                    const MessageRequest& request) const {
  return messageBox ? messageBox(parent, request) : ShowMessageBox(parent, request);
}

QMessageBox::StandardButton WindowServices::Message(QWidget* parent, const QString& caption,
                                                    const QString& text, QMessageBox::Icon icon,
                                                    QMessageBox::StandardButtons buttons) const {
  return Message(parent, MessageRequest{caption, text, icon, buttons, {}, {}});
}

void WindowServices::Beep() const {
  if (beep)
    beep();
  else
    DefaultBeep();
}

void WindowServices::OpenUrl(const QUrl& url) const {
  if (openUrl)
    openUrl(url);
  else
    OpenWithDesktop(url);
}

void WindowServices::TaskbarState(TTaskBarProgressState state) const {
  if (taskbarState)
    taskbarState(state);
  else
    SetTaskbarProgressState(state);
}

void WindowServices::TaskbarValue(std::uint64_t completed, std::uint64_t total) const {
  if (taskbarValue)
    taskbarValue(completed, total);
  else
    SetTaskbarProgressValue(completed, total);
}

}  // namespace vessora
