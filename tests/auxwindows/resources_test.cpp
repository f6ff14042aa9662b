// The sounds and the picture as the executable carries them: read back from
// the Qt resource system, so a wrong file, a missing embedding or a header
// that players would read differently all show here. Nothing here calls
// InitAuxWindowResources(): linking the library must be enough, as it is for
// the program.

#include <QFile>
#include <QImage>
#ifdef VESSORA_SOUNDS_PLAY_WITH_QT_MULTIMEDIA
#include <QSoundEffect>
#endif
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include "vessora/auxwindows/utils.h"

namespace {

quint32 U32(const QByteArray& bytes, int at) {
  return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint16 U16(const QByteArray& bytes, int at) {
  return qFromLittleEndian<quint16>(bytes.constData() + at);
}

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return file.readAll();
}

// The JPEG markers before the first scan (start of scan ends the headers;
// after it the entropy-coded data has no markers of interest).
QList<quint8> JpegHeaderMarkers(const QByteArray& jpeg) {
  QList<quint8> markers;
  const auto byte = [&jpeg](qsizetype at) { return static_cast<quint8>(jpeg[at]); };
  if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) {
    return markers;
  }
  qsizetype at = 2;
  while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
    const quint8 marker = byte(at + 1);
    markers << marker;
    if (marker == 0xDA) {
      break;
    }
    const qsizetype length = (qsizetype(byte(at + 2)) << 8) | byte(at + 3);
    at += 2 + length;
  }
  return markers;
}

}  // namespace

class TestResources : public QObject {
  Q_OBJECT

 private slots:
  void sound_data();
  void sound();
  void picture();
};

void TestResources::sound_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<quint32>("rate");
  QTest::addColumn<quint32>("dataBytes");
  QTest::newRow("PIECE02") << "PIECE02" << 8000u << 32680u;
  QTest::newRow("IMGOOD12") << "IMGOOD12" << 8000u << 30264u;
  QTest::newRow("JONES04") << "JONES04" << 11025u << 44810u;
  QTest::newRow("SSNORM02") << "SSNORM02" << 8000u << 92792u;
  QTest::newRow("PISSES01") << "PISSES01" << 11025u << 55034u;
}

void TestResources::sound() {
  QFETCH(QString, name);
  QFETCH(quint32, rate);
  QFETCH(quint32, dataBytes);

  const QByteArray wav = ReadResource(vessora::SoundResourcePath(name));
  // Exactly two chunks: the 12-byte RIFF header, "fmt " of 8 + 16 bytes,
  // then "data" of 8 bytes and the samples, and nothing after them.
  QCOMPARE(wav.size(), qsizetype(44 + dataBytes));
  QCOMPARE(wav.mid(0, 4), QByteArray("RIFF"));
  QCOMPARE(U32(wav, 4), quint32(wav.size() - 8));
  QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));

  QCOMPARE(wav.mid(12, 4), QByteArray("fmt "));
  QCOMPARE(U32(wav, 16), 16u);
  QCOMPARE(U16(wav, 20), quint16(1));  // PCM
  QCOMPARE(U16(wav, 22), quint16(1));  // mono
  QCOMPARE(U32(wav, 24), rate);
  QCOMPARE(U32(wav, 28), rate * 2);    // bytes per second
  QCOMPARE(U16(wav, 32), quint16(2));  // bytes per sample frame
  QCOMPARE(U16(wav, 34), quint16(16));

  QCOMPARE(wav.mid(36, 4), QByteArray("data"));
  QCOMPARE(U32(wav, 40), dataBytes);
  // Not silence: the data really is a sound.
  QVERIFY(wav.mid(44).count('\0') < qsizetype(dataBytes) * 9 / 10);

#ifdef VESSORA_SOUNDS_PLAY_WITH_QT_MULTIMEDIA
  // Qt Multimedia, which plays it, loads it from the resource system.
  QSoundEffect effect;
  effect.setSource(QUrl(QStringLiteral("qrc") + vessora::SoundResourcePath(name)));
  QTRY_VERIFY_WITH_TIMEOUT(effect.status() != QSoundEffect::Loading, 10000);
  QCOMPARE(effect.status(), QSoundEffect::Ready);
#endif
}

void TestResources::picture() {
  const QString path = vessora::EggPictureResourcePath();
  const QImage image(path);
  QCOMPARE(image.size(), QSize(300, 448));
  QVERIFY(!image.isGrayscale());

  const QList<quint8> markers = JpegHeaderMarkers(ReadResource(path));
  QVERIFY2(markers.contains(0xDA), "no start of scan");
  QVERIFY2(markers.contains(0xC0), "not a baseline frame (SOF0)");
  QVERIFY2(!markers.contains(0xC2), "progressive frame (SOF2)");
}

QTEST_MAIN(TestResources)
#include "resources_test.moc"
