// The yardstick for start-up time: the least a Qt Widgets program does to
// show one window of the main window's size. It shows a label and a button
// with Chinese text, so that it loads the same CJK font as the window does
// and the comparison measures our own work, not fontconfig's.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal"));
  window.resize(444, 406);
  QLabel label(QStringLiteral("输入文件:"), &window);
  label.move(8, 6);
  QPushButton button(QStringLiteral("提取"), &window);
  button.setGeometry(8, 336, 75, 25);
  window.show();
  return QApplication::exec();
}
