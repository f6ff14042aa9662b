// The main window with a file as media libraries hold them (library/ep1.mkv:
// video; English audio 120 ms late; English subtitles full, SDH, forced and
// a commentary): the details in the list's tooltips, tracks in their own
// Matroska files, subtitles without a byte order mark, a new output folder,
// and the two options kept in the settings.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "common/texts.h"
#include "frmmain_harness.h"
#include "vessora/i18n/qt_language.h"

using namespace vessora;
using namespace vessora::testing;

namespace {

QString Library() { return Media(QStringLiteral("library/ep1.mkv")); }

const QStringList kLibraryKeys = {
    QStringLiteral("tracks=1"), QStringLiteral("tracks=2"), QStringLiteral("tracks=3"),
    QStringLiteral("tracks=4"), QStringLiteral("tracks=5"), QStringLiteral("tracks=6")};

// The line of the list's key `key` ("tracks=2").
int LineOf(const QString& key) { return kLibraryKeys.indexOf(key); }

// Looks the text up when called, so the result is in the language installed at that moment; a text
// without a translation comes back as it is. Placeholders such as %1 are filled in afterwards by
// the caller.
QString Translated(const char* text) { return QCoreApplication::translate("Texts", text); }

// What a tooltip shows of `text`: the tooltip is escaped rich text.
QString Shown(const QString& text) { return text.toHtmlEscaped(); }

// mkvmerge's identification of `path`.
QJsonObject Identify(const QString& path) {
  QProcess merge;
  merge.start(QStringLiteral("mkvmerge"), {QStringLiteral("-J"), path});
  // Also false when mkvmerge could not be started. The caller then gets an empty object, as it
  // does for output that is not JSON, and its comparison of the track count fails.
  if (!merge.waitForFinished(60000)) return {};
  return QJsonDocument::fromJson(merge.readAllStandardOutput()).object();
}

// The index is the place in mkvmerge's array, counted from zero, not the number in a key:
// "tracks=2" is 1 and "tracks=4" is 3.
QJsonObject TrackProperties(const QJsonObject& identification, int index) {
  return identification[QStringLiteral("tracks")].toArray()[index].toObject()[QStringLiteral("properties")].toObject();
}

QByteArray Head(const QString& path, int bytes) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// Extracts the lines `keys` into `folder` and waits for the run's end.
bool Extract(Harness& h, const QString& folder, const QStringList& keys) {
  // The keys are marked on top of what the caller has already marked; with no keys the run takes
  // the caller's marks alone.
  h.Get<QLineEdit>("edOutput")->setText(folder);
  for (const QString& key : keys) h.Check(LineOf(key));
  h.form->btnExtractClick();
  // True says only that the timer is not running, which also holds for a run that never started.
  // Callers therefore check the status line and the messages as well.
  return QTest::qWaitFor([&h] { return !h.form->Timer1.isActive(); }, 60000);
}

}  // namespace

// Each test builds its own Harness, so marks, messages and settings do not pass from one to the
// next. The extraction tests set the options first, run through Extract and then look at the files
// made; the expected texts go through Translated, so they hold in the language the test run starts
// in.
class FrmMainLibraryTest : public QObject {
  Q_OBJECT

 private slots:
  void everyLineShowsItsDetails();
  void theDetailsFollowTheLanguage();
  void tracksGoIntoMatroskaFilesOfTheirOwn();
  void byteOrderMarkGoesOnlyWhenAsked_data();
  void byteOrderMarkGoesOnlyWhenAsked();
  void outputFolderThatCannotBeMadeStopsTheRun();
  void optionsAreKeptInTheSettings();
};

void FrmMainLibraryTest::everyLineShowsItsDetails() {
  Harness h(Library());
  // Checked first, as the look-ups below find their lines by the place of a key in kLibraryKeys.
  QCOMPARE(h.form->ExtList(), kLibraryKeys);
  const auto tip = [&h](const char* key) {
    return h.List()->item(LineOf(QLatin1String(key)))->toolTip();
  };
  for (const QString& key : kLibraryKeys) QVERIFY2(!tip(key.toLatin1().constData()).isEmpty(), qPrintable(key));
  // The captions stay as they are.
  QVERIFY(!h.List()->item(1)->text().contains(QStringLiteral("120")));

  const QString video = tip("tracks=1");
  QVERIFY2(video.contains(QStringLiteral("V_MPEG4/ISO/AVC")), qPrintable(video));
  QVERIFY2(video.contains(QStringLiteral(" × ")), qPrintable(video));  // the picture size
  const QString audio = tip("tracks=2");
  // The expected parts are escaped like the tooltip itself, after the number is filled in: "Delay:
  // %1 ms" becomes "Delay: 120 ms" in English.
  for (const QString& part : {QStringLiteral("A_AAC"), QStringLiteral("eng"),
                              Shown(Translated("Delay: %1 ms").arg(120)),
                              Shown(Translated("Flags: none"))})
    QVERIFY2(audio.contains(part), qPrintable(audio + QStringLiteral(" lacks ") + part));
  const QString full = tip("tracks=3");
  // The flag's word is translated on its own and then put into the translated "Flags: %1", so in
  // English this looks for "Flags: default".
  QVERIFY2(full.contains(Shown(Translated("Flags: %1").arg(Translated("default")))), qPrintable(full));
  const QString sdh = tip("tracks=4");
  QVERIFY2(sdh.contains(Shown(Translated("Flags: %1").arg(Translated("hearing impaired")))),
           qPrintable(sdh));
  const QString forced = tip("tracks=5");
  // Looks for the flag's word alone, so other flags may stand beside it.
  QVERIFY2(forced.contains(Translated("forced")), qPrintable(forced));
  const QString commentary = tip("tracks=6");
  QVERIFY2(commentary.contains(Shown(Translated("Name: %1").arg(QStringLiteral("Commentary")))) &&
               commentary.contains(Translated("commentary")),
           qPrintable(commentary));

  // Another file replaces the details along with the lines.
  QVERIFY(h.Open(Media(QStringLiteral("basic.mkv"))));
  QVERIFY2(h.List()->item(1)->toolTip().contains(QStringLiteral("Kommentar")),
           qPrintable(h.List()->item(1)->toolTip()));
  QVERIFY2(h.List()->item(6)->toolTip().contains(Translated("Chapters: %1").arg(2)),
           qPrintable(h.List()->item(6)->toolTip()));
}

void FrmMainLibraryTest::theDetailsFollowTheLanguage() {
  // Translations are installed for the whole application, so the language found here is put back
  // at the end for the tests that follow.
  const i18n::Language started = i18n::CurrentLanguage();
  Harness h(Library());
  const int line = LineOf(QStringLiteral("tracks=2"));
  for (i18n::Language language : {i18n::Language::English, i18n::Language::SimplifiedChinese,
                                  i18n::Language::TraditionalChinese}) {
    i18n::InstallTranslations(language);
    // Must come after InstallTranslations, because Translated uses whatever language is installed
    // when it is called.
    const QString delay = Shown(Translated("Delay: %1 ms").arg(120));
    // Events run until the tooltip matches, so the refresh may come after InstallTranslations has
    // returned.
    QTRY_VERIFY2(h.List()->item(line)->toolTip().contains(delay),
                 qPrintable(h.List()->item(line)->toolTip() + QStringLiteral(" lacks ") + delay));
    // The options' tooltips are sentences: rich text, which Qt wraps, in
    // every language.
    for (const char* option : {"cbMatroska", "cbNoBom"})
      QVERIFY2(h.Get<QCheckBox>(option)->toolTip().startsWith(QStringLiteral("<p>")),
               qPrintable(h.Get<QCheckBox>(option)->toolTip()));
  }
  i18n::InstallTranslations(i18n::Language::English);
  // In English the language's name appears once, after its codes; in the two Chinese translations
  // below the translated name stands before the English one, and each has its own word for it.
  QTRY_VERIFY(h.List()->item(line)->toolTip().contains(QStringLiteral("Language: eng / en (English)")));
  i18n::InstallTranslations(i18n::Language::SimplifiedChinese);
  QTRY_VERIFY(h.List()->item(line)->toolTip().contains(QStringLiteral("英语 / English")));
  i18n::InstallTranslations(i18n::Language::TraditionalChinese);
  QTRY_VERIFY(h.List()->item(line)->toolTip().contains(QStringLiteral("英文 / English")));
  i18n::InstallTranslations(started);
}

void FrmMainLibraryTest::tracksGoIntoMatroskaFilesOfTheirOwn() {
  Harness h(Library());
  h.Get<QCheckBox>("cbMatroska")->setChecked(true);
  // A folder that does not exist yet, two levels deep, is made.
  const QString folder = h.dir.filePath(QStringLiteral("made/for/this"));
  // Marked here rather than by Extract, since the preview below needs the marks before the run;
  // Extract then gets no keys.
  h.Check(LineOf(QStringLiteral("tracks=2")));
  h.Check(LineOf(QStringLiteral("tracks=4")));
  // With the option on, the first command is one for mkvmerge. The folder is checked right after,
  // so finding it later shows that the run made it.
  QVERIFY(h.form->PreviewCommands().front().find("mkvmerge") != std::string::npos);
  QVERIFY(!QDir(folder).exists());
  QVERIFY(Extract(h, folder, {}));
  QCOMPARE(h.StatusText(), Translated("Extraction succeeded!"));
  QVERIFY(h.rec.messages.isEmpty());

  const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
  // All files are counted before they are told apart by extension: one .mka and one .mks make two,
  // so nothing else was left in the folder.
  QCOMPARE(files.size(), 2);
  const QStringList audio = QDir(folder).entryList({QStringLiteral("*.mka")}, QDir::Files);
  const QStringList subtitles = QDir(folder).entryList({QStringLiteral("*.mks")}, QDir::Files);
  QCOMPARE(audio.size(), 1);
  QCOMPARE(subtitles.size(), 1);

  const QJsonObject source = Identify(Library());
  struct Made {
    QString file;
    int sourceTrack;
  };
  // Pairs each made file with the track it came from: the audio was "tracks=2", index 1, and the
  // subtitles "tracks=4", index 3.
  for (const Made& made : {Made{audio[0], 1}, Made{subtitles[0], 3}}) {
    const QJsonObject identification = Identify(QDir(folder).filePath(made.file));
    // A file of its own holds one track, which is why its properties are read at index 0 below.
    QCOMPARE(identification[QStringLiteral("tracks")].toArray().size(), 1);
    const QJsonObject track = TrackProperties(identification, 0);
    const QJsonObject original = TrackProperties(source, made.sourceTrack);
    QCOMPARE(track[QStringLiteral("codec_id")], original[QStringLiteral("codec_id")]);
    QCOMPARE(track[QStringLiteral("language")], original[QStringLiteral("language")]);
    // A property that is missing reads as false, so a flag left out on one side equals one written
    // as false on the other.
    QCOMPARE(track[QStringLiteral("flag_hearing_impaired")].toBool(),
             original[QStringLiteral("flag_hearing_impaired")].toBool());
  }

  // A second run into the same folder asks before it replaces them, as
  // mkvextract's runs do; 取消 leaves them alone.
  h.rec.answer = QMessageBox::Cancel;
  // The marks and the folder are still those of the first run, so both files are in the way. No
  // message had been recorded until now, so the one counted below is the question, and the timer
  // at rest shows that nothing was started.
  h.form->btnExtractClick();
  QCOMPARE(h.rec.messages.size(), 1);
  QVERIFY(h.rec.messages[0].text.contains(audio[0]));
  QVERIFY(!h.form->Timer1.isActive());
}

void FrmMainLibraryTest::byteOrderMarkGoesOnlyWhenAsked_data() {
  // The column's name must be the one QFETCH asks for in the test.
  QTest::addColumn<bool>("noBom");
  QTest::newRow("as mkvextract writes it") << false;
  QTest::newRow("without the mark") << true;
}

void FrmMainLibraryTest::byteOrderMarkGoesOnlyWhenAsked() {
  QFETCH(bool, noBom);
  Harness h(Library());
  h.Get<QCheckBox>("cbNoBom")->setChecked(noBom);
  const QString folder = h.dir.filePath(QStringLiteral("out"));
  QVERIFY(Extract(h, folder, {QStringLiteral("tracks=3")}));
  QCOMPARE(h.StatusText(), Translated("Extraction succeeded!"));
  const QStringList srt = QDir(folder).entryList({QStringLiteral("*.srt")}, QDir::Files);
  QCOMPARE(srt.size(), 1);
  const QByteArray head = Head(QDir(folder).filePath(srt[0]), 3);
  // The three bytes are the UTF-8 byte order mark. The file must start with it exactly when the
  // option is off: for noBom false both sides are true, for noBom true both are false.
  QCOMPARE(head == QByteArray("\xEF\xBB\xBF"), !noBom);
  QVERIFY(h.rec.messages.isEmpty());
}

void FrmMainLibraryTest::outputFolderThatCannotBeMadeStopsTheRun() {
  Harness h(Library());
  // A regular file where a folder of the path should be: this fails for
  // root too, unlike permission bits.
  QFile blocker(h.dir.filePath(QStringLiteral("file")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  h.Get<QLineEdit>("edOutput")->setText(h.dir.filePath(QStringLiteral("file/sub")));
  // Something has to be marked: with no marks the button reports an empty selection instead of
  // getting as far as the folder.
  h.Check(0);
  h.form->btnExtractClick();
  QVERIFY(!h.form->Timer1.isActive());
  QVERIFY(!h.form->Extractor()->HasRunner());
  QCOMPARE(h.rec.messages.size(), 1);
  // With nothing in place of %1 only the message's own words are left, so the check holds
  // whichever part of the path is named after them. The blocking file's path must still appear
  // somewhere in the text.
  const QString expected = Translated("Cannot create the folder: %1").arg(QString());
  QVERIFY2(h.rec.messages[0].text.startsWith(expected) &&
               h.rec.messages[0].text.contains(h.dir.filePath(QStringLiteral("file"))),
           qPrintable(h.rec.messages[0].text));
  QCOMPARE(h.StatusText(), h.rec.messages[0].text);
  // The button works again, so another folder can be tried at once.
  QVERIFY(h.Get<QPushButton>("btnExtract")->isEnabled());
}

void FrmMainLibraryTest::optionsAreKeptInTheSettings() {
  QTemporaryDir dir;
  // The three windows below share this one path. Each of the first two is closed and destroyed
  // before the next is built, so a later window can know the values only from the file.
  const QString ini = dir.filePath(QStringLiteral("vessora.ini"));
  {
    Harness h(QString(), {}, std::nullopt, ini);
    // Raw streams with their mark, as mkvextract writes them, unless asked.
    QVERIFY(!h.Get<QCheckBox>("cbMatroska")->isChecked());
    QVERIFY(!h.Get<QCheckBox>("cbNoBom")->isChecked());
    h.Get<QCheckBox>("cbMatroska")->setChecked(true);
    h.Get<QCheckBox>("cbNoBom")->setChecked(true);
    QVERIFY(h.form->close());
    QVERIFY(h.IniText().contains("MatroskaTracks=1"));
    QVERIFY(h.IniText().contains("NoBom=1"));
  }
  {
    Harness h(QString(), {}, std::nullopt, ini);
    QVERIFY(h.Get<QCheckBox>("cbMatroska")->isChecked());
    QVERIFY(h.Get<QCheckBox>("cbNoBom")->isChecked());
    // Only one of the two options is changed, so the last window shows that each is kept
    // separately.
    h.Get<QCheckBox>("cbNoBom")->setChecked(false);
    QVERIFY(h.form->close());
  }
  Harness h(QString(), {}, std::nullopt, ini);
  QVERIFY(h.Get<QCheckBox>("cbMatroska")->isChecked());
  QVERIFY(!h.Get<QCheckBox>("cbNoBom")->isChecked());
}

// The .moc file included below holds the code moc makes for the Q_OBJECT class; it has to be
// included here because the class is defined in a .cpp file.
QTEST_MAIN(FrmMainLibraryTest)
#include "frmmain_library_test.moc"
