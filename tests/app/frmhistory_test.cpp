// The history window over a record of its own: the runs newest first with
// how they ended, what each wrote (an incomplete file marked), the filter
// for failed runs, a folder opened on request, and a record that cannot be
// used named with the reason. Also that the main window opens it.

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "frmmain_harness.h"
#include "historywindow/frmhistory.h"
#include "vessora/model/record.h"

namespace vessora::testing {

class FrmHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheRunsNewestFirstWithTheirOutputs();
  void aRecordThatCannotBeUsedIsNamed();
  void theMainWindowOpensIt();

 private:
  static QTreeWidget* Runs(TfrmHistory& window) {
    return window.findChild<QTreeWidget*>(QStringLiteral("twRuns"));
  }
};

void FrmHistoryTest::listsTheRunsNewestFirstWithTheirOutputs() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("record.sqlite")).toStdString();
  Recorder rec;
  {
    TfrmHistory empty(path, rec.Services());
    QCOMPARE(Runs(empty)->topLevelItemCount(), 0);
    QCOMPARE(empty.StatusText(), QCoreApplication::translate("TfrmHistory", "No runs recorded yet."));
  }
  {
    TRecord record(path);
    RecordedRun good;
    good.startedMs = 1'700'000'000'000;
    good.program = "vessora";
    good.source = "/media/第1集.mkv";
    const std::int64_t first = record.BeginRun(good);
    RecordedOutput srt;
    srt.source = good.source;
    srt.item = "tracks=3;srt";
    srt.path = srt.wanted = "/media/out/第1集.en.srt";
    srt.complete = true;
    RecordedOutput partial = srt;
    partial.item = "tracks=1";
    partial.path = partial.wanted = "/media/out/第1集_track1_und.h264";
    partial.complete = false;
    record.AddOutputs(first, {srt, partial});
    record.FinishRun(first, RecordedOutcome::Succeeded, {}, true);
    RecordedRun bad = good;
    bad.startedMs += 60'000;
    bad.source = "/media/ep2.mkv";
    const std::int64_t second = record.BeginRun(bad);
    record.FinishRun(second, RecordedOutcome::Failed, "Error: no space left", true);
  }
  TfrmHistory window(path, rec.Services());
  QTreeWidget* runs = Runs(window);
  QCOMPARE(runs->topLevelItemCount(), 2);
  QCOMPARE(runs->topLevelItem(0)->text(1), QStringLiteral("/media/ep2.mkv"));
  QCOMPARE(runs->topLevelItem(0)->text(2),
           QCoreApplication::translate("Texts", "Failed: %1").arg(QStringLiteral("Error: no space left")));
  QTreeWidgetItem* older = runs->topLevelItem(1);
  QCOMPARE(older->text(1), QStringLiteral("/media/第1集.mkv"));
  QCOMPARE(older->text(2), QCoreApplication::translate("Texts", "Succeeded"));
  QCOMPARE(older->childCount(), 2);
  QCOMPARE(older->child(0)->text(1), QStringLiteral("/media/out/第1集.en.srt"));
  QCOMPARE(older->child(1)->text(1), QStringLiteral("/media/out/第1集_track1_und.h264 ") +
                                         QCoreApplication::translate("Texts", "(incomplete)"));
  QVERIFY(!older->text(0).isEmpty());

  // An output's folder is opened on request.
  runs->setCurrentItem(older->child(0));
  auto* open = window.findChild<QPushButton*>(QStringLiteral("btnOpenFolder"));
  QVERIFY(open->isEnabled());
  open->click();
  QCOMPARE(rec.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/media/out/"))});

  // Only the failed ones.
  window.findChild<QCheckBox*>(QStringLiteral("cbFailed"))->setChecked(true);
  QCOMPARE(runs->topLevelItemCount(), 1);
  QCOMPARE(runs->topLevelItem(0)->text(1), QStringLiteral("/media/ep2.mkv"));
}

void FrmHistoryTest::aRecordThatCannotBeUsedIsNamed() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("record.sqlite"));
  {
    QFile garbage(path);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
  }
  Recorder rec;
  TfrmHistory window(path.toStdString(), rec.Services());
  QCOMPARE(Runs(window)->topLevelItemCount(), 0);
  QVERIFY2(window.StatusText().contains(path), qPrintable(window.StatusText()));
  QCOMPARE(QFileInfo(path).size(), 4096);  // left as it is
}

void FrmHistoryTest::theMainWindowOpensIt() {
  Harness h;
  h.form->show();
  QApplication::setActiveWindow(h.form.get());
  QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
  QVERIFY(!h.form->HistoryWindow());
  QTest::keyClick(h.form.get(), Qt::Key_H, Qt::ControlModifier);
  QVERIFY(h.form->HistoryWindow());
  QVERIFY(h.form->HistoryWindow()->isVisible());
}

}  // namespace vessora::testing

QTEST_MAIN(vessora::testing::FrmHistoryTest)
#include "frmhistory_test.moc"
