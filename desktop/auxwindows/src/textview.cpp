#include "vessora/auxwindows/textview.h"

#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "command_memo.h"
#include "ui_textview.h"
#include "vessora/platform/system.h"
#include "window_placement.h"

namespace vessora {

QString JoinCommandLines(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines) {
    text += QString::fromStdString(line);
    text += QLatin1String(platform::LineEnd());
  }
  return text;
}

QMimeData* TCommandMemo::createMimeDataFromSelection() const {
  QString text = textCursor().selection().toPlainText();
  text.replace(QLatin1Char('\n'), QLatin1String(platform::LineEnd()));
  auto* mime = new QMimeData;
  mime->setText(text);
  return mime;
}

namespace {

// Command lines read best in columns, whatever font the desktop uses for
// dialog text.
QFont CommandFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  return font;
}

}  // namespace

TfrmTextView::TfrmTextView(QWidget* parent)
    // A title bar without system menu or any caption button: the window is
    // left through its two buttons (or Esc).
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfrmTextView>()) {
  ui->setupUi(this);
  setFixedSize(size());

  // Set on the box itself: a font set on a child is not replaced when the
  // application later gives its message font to every window.
  ui->Memo1->setFont(CommandFont());
  // A read-only box looks like one: button face behind window text.
  QPalette palette = ui->Memo1->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
  ui->Memo1->setPalette(palette);

  connect(ui->Button2, &QPushButton::clicked, this, [this] {
    Button2Click();
    accept();
  });
  connect(ui->Button1, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmTextView::~TfrmTextView() = default;

QPlainTextEdit* TfrmTextView::Memo1() const { return ui->Memo1; }
QPushButton* TfrmTextView::Button1() const { return ui->Button1; }
QPushButton* TfrmTextView::Button2() const { return ui->Button2; }

void TfrmTextView::SelectAllFromStart() {
  // Anchor at the end and cursor at the start: everything is selected and
  // the view shows the beginnings of the first lines.
  QTextCursor cursor(ui->Memo1->document());
  cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
  ui->Memo1->setTextCursor(cursor);
}

bool TfrmTextView::Execute(const QString& S) {
  FText = S;
  ui->Memo1->setPlainText(S);
  ui->Memo1->setFocus();
  SelectAllFromStart();
  CentreOnScreen(this);
  return exec() == QDialog::Accepted;
}

void TfrmTextView::Button2Click() {
  SelectAllFromStart();
  QGuiApplication::clipboard()->setText(FText, QClipboard::Clipboard);
}

void TfrmTextView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(event);
}

}  // namespace vessora
