#include "batchwindow/batch_view.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

#include "common/qt_text.h"
#include "common/texts.h"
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

QString StateText(const BatchFileStatus& file) {
  switch (file.state) {
    case BatchFileState::Waiting:
      return QStringLiteral("等候");
    case BatchFileState::Reading:
      return QStringLiteral("读取中...");
    case BatchFileState::Running:
      return QStringLiteral("提取中");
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

QString DescribeRule(const SelectionRule& rule, const QStringList& kindNames) {
  QStringList kinds;
  for (std::size_t i = 0; i < std::size(kAllItemKinds); ++i)
    if (std::find(rule.kinds.begin(), rule.kinds.end(), kAllItemKinds[i]) != rule.kinds.end())
      kinds << kindNames.value(static_cast<int>(i));
  QString text = kinds.isEmpty() ? QStringLiteral("所有类型") : kinds.join(QStringLiteral("、"));
  if (!rule.languages.empty())
    text += QStringLiteral(" [%1]").arg(FromStrings(rule.languages).join(QStringLiteral(", ")));
  if (!rule.codecPrefixes.empty())
    text += QStringLiteral(" 编码 %1").arg(FromStrings(rule.codecPrefixes).join(QStringLiteral(", ")));
  if (!rule.nameWords.empty())
    text += QStringLiteral(" 名称含 \"%1\"").arg(FromStrings(rule.nameWords).join(QLatin1Char(' ')));
  if (rule.isDefault) text += *rule.isDefault ? QStringLiteral(" 默认") : QStringLiteral(" 非默认");
  if (rule.isForced) text += *rule.isForced ? QStringLiteral(" 强制") : QStringLiteral(" 非强制");
  return text;
}

QString ComposePreview(const std::vector<FileContents>& files,
                       const std::vector<FilePlan>& plans) {
  if (files.empty()) return QStringLiteral("(文件读取后在此显示输出文件名)");
  QString text;
  for (std::size_t i = 0; i < files.size() && i < plans.size(); ++i) {
    text += FileNameOf(files[i].path) + QStringLiteral(":\n");
    if (plans[i].relativeNames.empty()) text += QStringLiteral("    (没有符合规则的项目)\n");
    for (std::size_t k = 0; k < plans[i].relativeNames.size(); ++k) {
      text += QStringLiteral("    ") + FromNative(plans[i].relativeNames[k]);
      // An output that could not have its name says why.
      for (const RenamedOutput& renamed : plans[i].run.Renamed) {
        if (renamed.given != plans[i].outputs[k]) continue;
        text += QStringLiteral("  (“") + FileNameOf(renamed.wanted) +
                (renamed.with == ClashWith::Input ? QStringLiteral("”是本批的输入文件)")
                                                  : QStringLiteral("”与另一输出文件同名)"));
      }
      text += QLatin1Char('\n');
    }
  }
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

}  // namespace vessora
