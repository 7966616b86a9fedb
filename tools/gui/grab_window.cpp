// grab_window: saves a picture of an X window (or of the whole screen) as PNG, for
// scripts/screenshot. Needs a display (DISPLAY); uses Qt's xcb platform.
//
//   grab_window WINDOW_ID|root OUT.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: grab_window WINDOW_ID|root OUT.png\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    std::fprintf(stderr, "grab_window: no screen\n");
    return 1;
  }
  const std::string which = argv[1];
  const WId id = which == "root" ? 0 : static_cast<WId>(std::strtoull(argv[1], nullptr, 0));
  const QPixmap picture = screen->grabWindow(id);
  if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "grab_window: could not grab %s into %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
