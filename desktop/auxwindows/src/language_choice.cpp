#include "vessora/auxwindows/language_choice.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>

#include "vessora/i18n/language.h"

namespace vessora {

LanguageChoice::LanguageChoice(QWidget* parent) : QComboBox(parent) {
  addItem(QString(), QString());
  addItem(QStringLiteral("English"), QStringLiteral("en"));
  addItem(QStringLiteral("简体中文"), QStringLiteral("zh_CN"));
  addItem(QStringLiteral("繁體中文"), QStringLiteral("zh_TW"));
  NameSystemEntry();
}

QString LanguageChoice::Code() const { return currentData().toString(); }

void LanguageChoice::SetCode(const QString& code) {
  const std::optional<i18n::Language> language = i18n::LanguageFromCode(code.toStdString());
  const int index =
      language ? findData(QString::fromLatin1(i18n::CodeOf(*language))) : 0;
  setCurrentIndex(index < 0 ? 0 : index);
}

void LanguageChoice::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) NameSystemEntry();
  QComboBox::changeEvent(event);
}

void LanguageChoice::NameSystemEntry() {
  setItemText(0, QCoreApplication::translate("LanguageChoice", "System language"));
}

LanguageChoice* AddLanguageChoice(QMessageBox* box, const QString& code,
                                  std::function<void(const QString&)> chosen) {
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  if (grid == nullptr) return nullptr;
  auto* row = new QWidget(box);
  row->setObjectName(QStringLiteral("languageRow"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(row);
  auto* choice = new LanguageChoice(row);
  choice->setObjectName(QStringLiteral("languageChoice"));
  choice->SetCode(code);
  label->setBuddy(choice);
  const auto nameLabel = [label] {
    label->setText(QCoreApplication::translate("LanguageChoice", "&Language:"));
  };
  nameLabel();
  layout->addWidget(label);
  layout->addWidget(choice);
  layout->addStretch();
  // Below the text, in its column, and above the buttons, which move down
  // a row (with whatever is below them).
  auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* buttons = box->findChild<QDialogButtonBox*>();
  int textRow = 0, column = 1, span = 1, buttonsRow = grid->rowCount(), ignored = 0;
  if (text != nullptr && grid->indexOf(text) >= 0)
    grid->getItemPosition(grid->indexOf(text), &textRow, &column, &span, &ignored);
  if (buttons != nullptr && grid->indexOf(buttons) >= 0)
    grid->getItemPosition(grid->indexOf(buttons), &buttonsRow, &ignored, &ignored, &ignored);
  QList<std::pair<QLayoutItem*, QList<int>>> below;
  for (int i = grid->count() - 1; i >= 0; --i) {
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(i, &r, &c, &rs, &cs);
    if (r >= buttonsRow) below.prepend({grid->takeAt(i), {r + 1, c, rs, cs}});
  }
  grid->addWidget(row, buttonsRow, column, 1, span);
  for (const auto& [item, at] : below) grid->addItem(item, at[0], at[1], at[2], at[3]);
  QObject::connect(choice, &QComboBox::activated, box,
                   [choice, nameLabel, chosen = std::move(chosen)](int) {
                     chosen(choice->Code());
                     nameLabel();
                   });
  return choice;
}

}  // namespace vessora
