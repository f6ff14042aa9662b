#include "vessora/auxwindows/language_choice.h"

#include <QCoreApplication>
#include <QEvent>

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

}  // namespace vessora
