// The yardstick for start-up time: the least a Qt Widgets program does to
// show one window of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal"));
  window.resize(444, 406);
  window.show();
  return QApplication::exec();
}
