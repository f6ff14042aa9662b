#pragma once

// The batch window's pieces that need no window: the progress cell's
// painter, and the texts its table, rule list and preview show for the
// core's values.

#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <optional>
#include <string>
#include <vector>

#include "vessora/i18n/language.h"
#include "vessora/model/batch.h"

class QRegularExpression;

namespace vessora {

// Paints a cell's value (Qt::UserRole, 0..100; none: no bar) as a progress
// bar; its text stays for screen readers.
class ProgressDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

// A scroll area that asks for the whole of its widget and shrinks down to
// a few lines: what does not fit a small screen scrolls instead of pushing
// the window past the screen. Its least width is its owner's to set.
class ContentScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// `text` cut at `separators`, each part trimmed, empty parts left out.
QStringList SplitList(const QString& text, const QRegularExpression& separators);
std::vector<std::string> ToStrings(const QStringList& list);
QStringList FromStrings(const std::vector<std::string>& list);

// A file's state in the run: "等候", "读取中...", "提取中", or its outcome.
QString StateText(const BatchFileStatus& file);

// A flag condition in the editor's combo box: 不限 / 是 / 否.
int FlagIndex(const std::optional<bool>& flag);
std::optional<bool> FlagOf(int index);

// How the language list names a language value in `language`:
// texts::LanguageName, or the value as it is where iso-codes does not know
// it.
QString LanguageEntryText(const std::string& value, i18n::Language language);
// The spellings that one entry stands for, for its tooltip: "fra, fre, fr";
// a tag or an unknown value alone.
QString LanguageEntrySpellings(const std::string& value);

// A rule in one line, its kinds named by `kindNames` (in kAllItemKinds
// order): "字幕 [eng] 编码 S_TEXT 名称含 "SDH" 默认", with every flag and
// the size condition the rule gives.
QString DescribeRule(const SelectionRule& rule, const QStringList& kindNames);

// The preview of the output names for `files` and their `plans` (in the
// same order); the hint that names appear once files are read when there
// are none. With `bySize` (a rule picks by size), a file whose track sizes
// are not known yet says that those picks come once the run has read them.
QString ComposePreview(const std::vector<FileContents>& files,
                       const std::vector<FilePlan>& plans, bool bySize = false);

// Beside the picks of a file whose track sizes are not known yet, while a
// rule picks by size: the run reads them first, then picks.
QString SizesPendingNote();

}  // namespace vessora
