// The start-up baseline: a bare Qt Widgets program that shows one empty
// window of the main window's client size at its place on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  QWidget Window;
  Window.setWindowTitle("baseline");
  Window.move(195, 112);
  Window.resize(557, 348);
  Window.show();
  return App.exec();
}
