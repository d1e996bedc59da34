// The floor that the program's start-up is measured against: a Qt window of
// the program's size with nothing in it, started and timed the same way.
//
//   bare_window WIDTH HEIGHT
//
// It ends by itself a moment after it is shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        return 2;
    }
    QWidget window;
    window.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    QTimer::singleShot(500, &app, &QApplication::quit);
    return QApplication::exec();
}
