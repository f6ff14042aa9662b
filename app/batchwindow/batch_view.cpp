#include "batchwindow/batch_view.h"

#include <QCoreApplication>
#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "common/qt_text.h"
#include "common/texts.h"
#include "vessora/model/languages.h"
#include "vessora/platform/system.h"

namespace vessora {

void ProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const QVariant value = index.data(Qt::UserRole);
  if (!value.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The selection's background first, then the bar inside the cell.
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  background.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
  QStyleOptionProgressBar bar;
  bar.rect = option.rect.adjusted(2, 2, -2, -2);
  bar.minimum = 0;
  bar.maximum = 100;
  bar.progress = std::clamp(value.toInt(), 0, 100);
  bar.text = index.data(Qt::DisplayRole).toString();
  bar.textVisible = true;
  bar.state = option.state | QStyle::State_Horizontal;
  bar.palette = option.palette;
  bar.fontMetrics = option.fontMetrics;
  style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}

QStringList SplitList(const QString& text, const QRegularExpression& separators) {
  QStringList parts = text.split(separators, Qt::SkipEmptyParts);
  for (QString& part : parts) part = part.trimmed();
  parts.removeAll(QString());
  return parts;
}

std::vector<std::string> ToStrings(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& s : list) out.push_back(s.toStdString());
  return out;
}

QStringList FromStrings(const std::vector<std::string>& list) {
  QStringList out;
  for (const std::string& s : list) out << FromUtf8(s);
  return out;
}

QSize ContentScrollArea::sizeHint() const {
  // QScrollArea caps its hint at 24 lines, which cuts a rule editor that
  // fits a large screen; the layout bounds the hint by the window anyway.
  if (!widget()) return QScrollArea::sizeHint();
  const int frame = 2 * frameWidth();
  return widget()->sizeHint() + QSize(frame, frame);
}

QSize ContentScrollArea::minimumSizeHint() const {
  const int frame = 2 * frameWidth();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return {bar + frame, 3 * fontMetrics().height() + frame};
}

QString StateText(const BatchFileStatus& file) {
  switch (file.state) {
    case BatchFileState::Waiting:
      return QCoreApplication::translate("TfrmBatch", "Waiting");
    case BatchFileState::Reading:
      // Counting the track sizes reads the whole file: a step of its own.
      if (file.readingSizes) return QCoreApplication::translate("TfrmBatch", "Reading track sizes...");
      return QCoreApplication::translate("TfrmBatch", "Reading...");
    case BatchFileState::Running:
      return QCoreApplication::translate("TfrmBatch", "Extracting");
    case BatchFileState::Finished:
      break;
  }
  return texts::BatchOutcome(file.outcome, texts::BatchDetailText(file.detail));
}

int FlagIndex(const std::optional<bool>& flag) { return !flag ? 0 : (*flag ? 1 : 2); }

std::optional<bool> FlagOf(int index) {
  if (index == 1) return true;
  if (index == 2) return false;
  return std::nullopt;
}

QString LanguageEntryText(const std::string& value, i18n::Language language) {
  const QString name = texts::LanguageName(value, language);
  return name.isEmpty() ? FromUtf8(value) : name;
}

QString LanguageEntrySpellings(const std::string& value) {
  const LanguageCode* row =
      value.find('-') == std::string::npos ? FindLanguage(value) : nullptr;
  if (!row) return FromUtf8(value);
  QStringList spellings;
  for (std::string_view spelling : {row->code, row->bibliographic, row->alpha2})
    if (!spelling.empty()) spellings << FromUtf8(std::string(spelling));
  return spellings.join(QStringLiteral(", "));
}

QString DescribeRule(const SelectionRule& rule, const QStringList& kindNames) {
  QStringList kinds;
  for (std::size_t i = 0; i < std::size(kAllItemKinds); ++i)
    if (std::find(rule.kinds.begin(), rule.kinds.end(), kAllItemKinds[i]) != rule.kinds.end())
      kinds << kindNames.value(static_cast<int>(i));
  QString text = kinds.isEmpty() ? QCoreApplication::translate("TfrmBatch", "All types")
                                 : kinds.join(QCoreApplication::translate("TfrmBatch", ", "));
  if (!rule.languages.empty())
    text += QStringLiteral(" [%1]").arg(FromStrings(rule.languages).join(QStringLiteral(", ")));
  // The conditions follow the types as a list: "Subtitles [chi]: not
  // forced, not hearing impaired".
  QStringList conditions;
  if (!rule.codecPrefixes.empty())
    conditions << QCoreApplication::translate("TfrmBatch", "codec %1")
                      .arg(FromStrings(rule.codecPrefixes)
                               .join(QCoreApplication::translate("TfrmBatch", " or ")));
  if (!rule.nameWords.empty())
    conditions << QCoreApplication::translate("TfrmBatch", "name contains \"%1\"")
                      .arg(FromStrings(rule.nameWords).join(QLatin1Char(' ')));
  const struct {
    const std::optional<bool>& value;
    const char* yes;
    const char* no;
  } flags[] = {
      {rule.isDefault, QT_TRANSLATE_NOOP("TfrmBatch", "default"),
       QT_TRANSLATE_NOOP("TfrmBatch", "not default")},
      {rule.isForced, QT_TRANSLATE_NOOP("TfrmBatch", "forced"),
       QT_TRANSLATE_NOOP("TfrmBatch", "not forced")},
      {rule.hearingImpaired, QT_TRANSLATE_NOOP("TfrmBatch", "hearing impaired"),
       QT_TRANSLATE_NOOP("TfrmBatch", "not hearing impaired")},
      {rule.commentary, QT_TRANSLATE_NOOP("TfrmBatch", "commentary"),
       QT_TRANSLATE_NOOP("TfrmBatch", "not commentary")},
      {rule.original, QT_TRANSLATE_NOOP("TfrmBatch", "original language"),
       QT_TRANSLATE_NOOP("TfrmBatch", "not original language")},
      {rule.visualImpaired, QT_TRANSLATE_NOOP("TfrmBatch", "visually impaired"),
       QT_TRANSLATE_NOOP("TfrmBatch", "not visually impaired")},
      {rule.textDescriptions, QT_TRANSLATE_NOOP("TfrmBatch", "text descriptions"),
       QT_TRANSLATE_NOOP("TfrmBatch", "no text descriptions")},
  };
  for (const auto& flag : flags)
    if (flag.value) conditions << QCoreApplication::translate("TfrmBatch", *flag.value ? flag.yes : flag.no);
  if (rule.size == SelectionRule::SizePick::Largest)
    conditions << QCoreApplication::translate("TfrmBatch", "largest");
  else if (rule.size == SelectionRule::SizePick::Smallest)
    conditions << QCoreApplication::translate("TfrmBatch", "smallest");
  if (!conditions.isEmpty())
    text += QCoreApplication::translate("TfrmBatch", ": ") +
            conditions.join(QCoreApplication::translate("TfrmBatch", ", ", "between the conditions of a rule"));
  return text;
}

QString SizesPendingNote() {
  return QCoreApplication::translate("TfrmBatch",
                                     "(by size: chosen once the run has read the track sizes)");
}

QString ComposePreview(const std::vector<FileContents>& files,
                       const std::vector<FilePlan>& plans, bool bySize) {
  if (files.empty()) return QCoreApplication::translate("TfrmBatch", "(the output file names show here once the files are read)");
  QString text;
  for (std::size_t i = 0; i < files.size() && i < plans.size(); ++i) {
    text += FileNameOf(files[i].path) + QStringLiteral(":\n");
    const bool sizesPending = bySize && LacksTrackSizes(files[i]);
    if (plans[i].relativeNames.empty() && !sizesPending)
      text += QCoreApplication::translate("TfrmBatch", "    (no item matches the rules)\n");
    for (std::size_t k = 0; k < plans[i].relativeNames.size(); ++k) {
      text += QStringLiteral("    ") + FromNative(plans[i].relativeNames[k]);
      // An output that could not have its name says why.
      for (const RenamedOutput& renamed : plans[i].run.Renamed) {
        if (renamed.given != plans[i].outputs[k]) continue;
        text += (renamed.with == ClashWith::Input
                     ? QCoreApplication::translate("TfrmBatch",
                                                   "  (\"%1\" is an input file of this batch)")
                     : QCoreApplication::translate(
                           "TfrmBatch", "  (\"%1\" has the name of another output file)"))
                    .arg(FileNameOf(renamed.wanted));
      }
      text += QLatin1Char('\n');
    }
    if (sizesPending) text += QStringLiteral("    ") + SizesPendingNote() + QLatin1Char('\n');
  }
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

}  // namespace vessora
