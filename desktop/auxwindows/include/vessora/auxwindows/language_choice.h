#pragma once

// The choice of the interface language, as the about box offers it.

#include <QComboBox>
#include <functional>

class QMessageBox;

namespace vessora {

// A drop-down list of the interface languages: the system's (the Language=
// key left empty), English, 简体中文 and 繁體中文. Each language is named in
// itself, so whoever cannot read the current one still finds their own;
// only "the system's language" entry is translated.
class LanguageChoice : public QComboBox {
 public:
  explicit LanguageChoice(QWidget* parent = nullptr);

  // The Language= value of the chosen entry: "" (the system's), "en",
  // "zh_CN" or "zh_TW".
  QString Code() const;
  // Chooses the entry of `code`; an unknown code chooses the system's.
  void SetCode(const QString& code);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void NameSystemEntry();
};

// Adds a row "Language:" with a LanguageChoice showing `code` under the
// text of `box` (the about box). `chosen` is called with the code of each
// entry the user picks.
LanguageChoice* AddLanguageChoice(QMessageBox* box, const QString& code,
                                  std::function<void(const QString&)> chosen);

}  // namespace vessora
