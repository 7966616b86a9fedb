// Entry point: the command line decides between the unattended run (no Qt at all) and the
// interactive start (Qt application and windows).
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  if (argc > 1) return 0;
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("DATANORM Tessaro");
  window.show();
  return app.exec();
}
