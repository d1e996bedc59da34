// A stand-in for the program around the single-instance guard: prints what
// the guard does so that a test can drive several copies as real processes.
// usage: one_instance_helper [FOLDER]: the copies meet in FOLDER.
#include <QCoreApplication>

#include <cstdio>

#include "app/SingleInstance.h"
#include "core/SystemMessage.h"

namespace {
void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Verdanel"));
    setSystemMessageHandler([](const QString& title, const QString& text, MessageIcon icon) {
        say(QStringLiteral("message:%1|%2|%3")
                .arg(title, text, icon == MessageIcon::Warning ? "warning" : "other"));
    });
    TabfOneInstance guard;
    if (argc > 1) {
        guard.setFolder(QString::fromLocal8Bit(argv[1]));
    }
    guard.setMessage(QStringLiteral("Program already running !"));
    if (!guard.Loaded()) {
        say(QStringLiteral("second"));
        return 3;
    }
    QObject::connect(&guard, &TabfOneInstance::comeForwardRequested,
                     [] { say(QStringLiteral("forward")); });
    say(QStringLiteral("first"));
    return QCoreApplication::exec();
}
