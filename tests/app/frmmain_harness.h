#pragma once

// A main window wired to recorders instead of the desktop, with its settings
// in a private temporary folder, for the window tests.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>

#include "mainwindow/frmmain.h"

namespace vessora::testing {

inline QString Media(const QString& name) {
  return QStringLiteral(VESSORA_TEST_MEDIA "/") + name;
}

// Waits until the window has read the file it is opening (none: returns at
// once). The deadline only keeps a hang from stopping the suite; false when
// it passed.
inline bool WaitUntilLoaded(const TfrmMain& form) {
  return QTest::qWaitFor([&form] { return !form.Loading(); }, 120000);
}

// What the window asked of the desktop.
struct Recorder {
  QList<MessageRequest> messages;
  // The button every message box "chooses".
  QMessageBox::StandardButton answer = QMessageBox::Ok;
  int beeps = 0;
  QList<QUrl> urls;
  // The taskbar states in the order they were set.
  QList<int> states;
  QList<std::pair<std::uint64_t, std::uint64_t>> values;

  TfrmMainServices Services() {
    TfrmMainServices s;
    s.messageBox = [this](QWidget*, const MessageRequest& r) {
      messages << r;
      return answer;
    };
    s.beep = [this] { ++beeps; };
    s.openUrl = [this](const QUrl& url) { urls << url; };
    s.taskbarState = [this](TTaskBarProgressState state) { states << int(state); };
    s.taskbarValue = [this](std::uint64_t c, std::uint64_t t) { values.append({c, t}); };
    return s;
  }
};

class Harness {
 public:
  // `iniText`, when given, is the settings file's content before start-up;
  // `moreArguments` the program's arguments after the first.
  explicit Harness(const QString& firstArgument = {}, const QByteArray& iniText = {},
                   std::optional<std::string> toolFolder = std::nullopt,
                   std::optional<QString> settingsPath = std::nullopt,
                   const QStringList& moreArguments = {}) {
    ini = settingsPath ? *settingsPath : dir.filePath(QStringLiteral("vessora.ini"));
    if (!iniText.isEmpty()) {
      QFile file(ini);
      if (file.open(QIODevice::WriteOnly)) file.write(iniText);
    }
    TfrmMainOptions options;
    options.firstArgument = firstArgument;
    options.moreArguments = moreArguments;
    options.toolFolder = std::move(toolFolder);
    options.settingsPath = ini.toStdString();
    options.services = rec.Services();
    form = std::make_unique<TfrmMain>(std::move(options));
    // The first argument is read on a worker; the tests look at its list.
    WaitUntilLoaded(*form);
  }

  // Opens `path` and waits until it is read (see WaitUntilLoaded).
  [[nodiscard]] bool Open(const QString& path) {
    form->OpenFile(path);
    return WaitUntilLoaded(*form);
  }

  template <typename T>
  T* Get(const char* name) const {
    T* widget = form->findChild<T*>(QLatin1String(name));
    if (!widget) qFatal("no control %s", name);
    return widget;
  }
  QListWidget* List() const { return Get<QListWidget>("CheckListBox1"); }
  QString StatusText() const { return Get<QLabel>("StatusText")->text(); }
  QString Input() const { return Get<QLineEdit>("edInput")->text(); }

  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < List()->count(); ++i) lines << List()->item(i)->text();
    return lines;
  }
  QList<bool> Marks() const {
    QList<bool> marks;
    for (int i = 0; i < List()->count(); ++i)
      marks << (List()->item(i)->checkState() == Qt::Checked);
    return marks;
  }
  void Check(int line, bool on = true) {
    List()->item(line)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }

  QByteArray IniText() const {
    QFile file(ini);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString ini;
  Recorder rec;
  std::unique_ptr<TfrmMain> form;
};

// The lines of basic.mkv as the window lists them.
inline const QStringList kBasicCaptions = {
    QStringLiteral("轨道 1: video, V_MPEG4/ISO/AVC [und]  "),
    QStringLiteral("轨道 2: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)"),
    QStringLiteral("轨道 3: audio, A_AAC [jpn]  (2ch, 44100hz)"),
    QStringLiteral("轨道 4: subtitles, S_TEXT/UTF8 [chi] Sub: title "),
    QStringLiteral("附件: cover.jpg, image/jpeg, 12 字节 (Front cover)"),
    QStringLiteral("附件: notes.txt, text/plain, 21 字节 "),
    QStringLiteral("章节: 2"),
};
inline const QStringList kBasicKeys = {
    QStringLiteral("tracks=1"),      QStringLiteral("tracks=2"),
    QStringLiteral("tracks=3"),      QStringLiteral("tracks=4"),
    QStringLiteral("attachments=1"), QStringLiteral("attachments=2"),
    QStringLiteral("chapters"),
};

}  // namespace vessora::testing
