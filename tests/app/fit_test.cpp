// No text is cut off: every visible label, button, check box, radio button,
// group box title and column header of the main window, the batch window
// and the auxiliary windows (command list, picture window, about box, a
// message box) gets at least the room its text asks for, in each language.
// CTest runs it at QT_SCALE_FACTOR 1 and 1.5.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "batchwindow/frmbatch.h"
#include "frmmain_harness.h"
#include "vessora/auxwindows/about.h"
#include "vessora/auxwindows/egg.h"
#include "vessora/auxwindows/language_choice.h"
#include "vessora/auxwindows/textview.h"
#include "vessora/i18n/qt_language.h"

namespace vessora {

using testing::Harness;
using testing::Media;

namespace {

QString Where(const QWidget* w) {
  QString path = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) path += QLatin1Char('#') + w->objectName();
  return w->window()->objectName() + QLatin1Char('/') + path;
}

QString Show(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The texts of `window` that do not fit, one line each.
QStringList CutTexts(QWidget* window) {
  QStringList cuts;
  const auto report = [&cuts](const QWidget* w, const QString& text, QSize need, QSize room) {
    cuts << QStringLiteral("%1 %2: needs %3, has %4").arg(Where(w), text, Show(need), Show(room));
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty()) continue;
      const QSize room = label->contentsRect().size();
      if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height()) report(label, label->text(), {label->width(), need}, label->size());
      } else {
        const QSize need = label->sizeHint();
        if (need.width() > label->width() || label->fontMetrics().height() > room.height())
          report(label, label->text(), need, label->size());
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      // Check boxes and radio buttons: the indicator, the gap and the text,
      // as their size hint says. Push and tool buttons: the text and the
      // style's margins around it (their size hint adds a minimum width of
      // its own, which is no text's need).
      QSize need = button->sizeHint();
      if (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) {
        const QStyle* style = button->style();
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int margin = qobject_cast<QPushButton*>(button)
                               ? style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                               : 0;
        need = QSize(text.width() + margin + 2 * frame, text.height() + 2 * frame);
      }
      if (need.width() > button->width() || button->fontMetrics().height() > button->height())
        report(button, button->text(), need, button->size());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (group->title().isEmpty()) continue;
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      option.textAlignment = group->alignment();
      const QRect title =
          group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
      const int need = group->fontMetrics().horizontalAdvance(group->title().remove(QLatin1Char('&')));
      if (title.right() > group->width() || need > title.width())
        report(group, group->title(), {need, title.height()}, group->size());
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
      for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString text = header->model()->headerData(i, header->orientation()).toString();
        if (text.isEmpty()) continue;
        const int need = header->sectionSizeHint(i);
        if (need > header->sectionSize(i))
          report(header, text, {need, header->height()}, {header->sectionSize(i), header->height()});
      }
    }
  }
  return cuts;
}

// Every text `window` shows or gives a screen reader.
QStringList TextsOf(QWidget* window) {
  QStringList texts{window->windowTitle()};
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets << window;
  for (QWidget* w : widgets) {
    texts << w->toolTip() << w->accessibleName() << w->accessibleDescription() << w->statusTip();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) texts << edit->text() << edit->placeholderText();
    if (auto* box = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      const QAbstractItemModel* model = view->model();
      if (model == nullptr) continue;
      for (int c = 0; c < model->columnCount(); ++c)
        texts << model->headerData(c, Qt::Horizontal).toString();
      for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
          const QModelIndex index = model->index(r, c);
          texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString()
                << index.data(Qt::AccessibleTextRole).toString();
        }
    }
  }
  for (QAction* action : window->findChildren<QAction*>())
    texts << action->text() << action->toolTip() << action->statusTip();
  return texts;
}

bool HasHan(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x3000 && u <= 0x303F) ||
        (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

}  // namespace

class FitTest : public QObject {
  Q_OBJECT

 private slots:
  void textsFit_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("zh_CN") << int(i18n::Language::SimplifiedChinese);
    QTest::newRow("zh_TW") << int(i18n::Language::TraditionalChinese);
    QTest::newRow("en") << int(i18n::Language::English);
  }

  void textsFit() {
    QFETCH(int, language);
    QVERIFY(i18n::InstallTranslations(static_cast<i18n::Language>(language)));
    Harness h(Media(QStringLiteral("basic.mkv")));
    QVERIFY(!h.form->Terminated());
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    h.form->OpenBatch({Media(QStringLiteral("basic.mkv"))});
    TfrmBatch* batch = h.form->BatchWindow();
    QVERIFY(batch);
    QVERIFY(QTest::qWaitForWindowExposed(batch));
    TfrmTextView textView(h.form.get());
    textView.show();
    TfrmEgg egg(h.form.get());
    egg.show();
    QMessageBox about(QMessageBox::Information, QStringLiteral("Vessora"), AboutText(),
                      QMessageBox::Ok, h.form.get());
    AddLanguageChoice(&about, QString(), [](const QString&) {});
    about.show();
    QMessageBox question(QMessageBox::Question, QStringLiteral("Vessora"), AboutText(),
                         QMessageBox::Ok | QMessageBox::Cancel, h.form.get());
    question.show();
    QStringList cuts;
    for (QWidget* window : {static_cast<QWidget*>(h.form.get()), static_cast<QWidget*>(batch),
                            static_cast<QWidget*>(&textView), static_cast<QWidget*>(&egg),
                            static_cast<QWidget*>(&about), static_cast<QWidget*>(&question)})
      cuts += CutTexts(window);
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  // In English neither window shows a Han character of its own (the file's
  // names are ASCII here).
  void englishShowsNoHan() {
    QVERIFY(i18n::InstallTranslations(i18n::Language::English));
    Harness h(Media(QStringLiteral("basic.mkv")));
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    h.form->OpenBatch({Media(QStringLiteral("basic.mkv"))});
    TfrmBatch* batch = h.form->BatchWindow();
    QVERIFY(batch);
    QTRY_VERIFY(batch->findChildren<QAbstractItemView*>().size() > 0);
    QStringList han;
    for (QWidget* window : {static_cast<QWidget*>(h.form.get()), static_cast<QWidget*>(batch)})
      for (const QString& text : TextsOf(window))
        if (HasHan(text)) han << text;
    QVERIFY2(han.isEmpty(), qPrintable(han.join(QLatin1Char('\n'))));
  }

  // A language picked while the windows are open reaches them at once.
  void windowsFollowALanguageSwitch() {
    QVERIFY(i18n::InstallTranslations(i18n::Language::SimplifiedChinese));
    TfrmTextView textView;
    TfrmEgg egg;
    LanguageChoice choice;
    QCOMPARE(textView.Button1()->text(), QStringLiteral("关闭"));
    QCOMPARE(choice.itemText(0), QStringLiteral("跟随系统"));
    QVERIFY(i18n::InstallTranslations(i18n::Language::English));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(textView.Button1()->text(), QStringLiteral("Close"));
    QCOMPARE(textView.windowTitle(), QStringLiteral("Commands run to extract the tracks:"));
    QCOMPARE(egg.windowTitle(), QStringLiteral("Revive!"));
    QCOMPARE(choice.itemText(0), QStringLiteral("System language"));
    QVERIFY(i18n::InstallTranslations(i18n::Language::TraditionalChinese));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(textView.Button2()->text(), QStringLiteral("複製並關閉"));
    QCOMPARE(choice.itemText(0), QStringLiteral("跟隨系統"));
    // The languages keep their own names, and the codes are those of the
    // settings file.
    QCOMPARE(choice.itemText(3), QStringLiteral("繁體中文"));
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("zh_CN"), QStringLiteral("zh_TW")}) {
      choice.SetCode(code);
      QCOMPARE(choice.Code(), code);
    }
    choice.SetCode(QStringLiteral("fr"));
    QCOMPARE(choice.Code(), QString());
  }

  // The about box's row: the current choice shown, each pick passed on.
  void aboutBoxOffersTheLanguages() {
    QMessageBox about(QMessageBox::Information, QStringLiteral("Vessora"), AboutText());
    QStringList picked;
    LanguageChoice* choice =
        AddLanguageChoice(&about, QStringLiteral("zh_TW"), [&picked](const QString& code) { picked << code; });
    QVERIFY(choice);
    QCOMPARE(choice->Code(), QStringLiteral("zh_TW"));
    about.show();
    QVERIFY(choice->isVisibleTo(&about));
    // below the text, above the buttons
    const auto* text = about.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const auto* buttons = about.findChild<QDialogButtonBox*>();
    QVERIFY(text && buttons);
    const int y = choice->mapTo(&about, QPoint(0, 0)).y();
    QVERIFY(y > text->mapTo(&about, QPoint(0, 0)).y());
    QVERIFY(y < buttons->mapTo(&about, QPoint(0, 0)).y());
    choice->setCurrentIndex(choice->findData(QStringLiteral("en")));
    emit choice->activated(choice->currentIndex());
    choice->setCurrentIndex(0);
    emit choice->activated(0);
    QCOMPARE(picked, (QStringList{QStringLiteral("en"), QString()}));
  }
};

}  // namespace vessora

QTEST_MAIN(vessora::FitTest)
#include "fit_test.moc"
