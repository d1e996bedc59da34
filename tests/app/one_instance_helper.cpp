// A stand-in for the program around the single-instance guard: prints what
// the guard does so that a test can drive several copies as real processes.
// usage: one_instance_helper [FOLDER [--answer | --request=LINE]]: the copies
// meet in FOLDER; a first copy with --answer answers requests ("got LINE"), a
// second copy with --request sends LINE and prints the answer.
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
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (mode.startsWith("--request=")) {
        guard.setRequest(mode.mid(10));
    }
    if (mode == "--answer") {
        guard.setRequestHandler([](const QByteArray& line) {
            say(QStringLiteral("request:") + QString::fromUtf8(line));
            return "got " + line;
        });
    }
    if (!guard.Loaded()) {
        say(QStringLiteral("second"));
        if (mode.startsWith("--request=")) {
            say(QStringLiteral("answer:") + QString::fromUtf8(guard.Answer()));
        }
        return 3;
    }
    QObject::connect(&guard, &TabfOneInstance::comeForwardRequested,
                     [] { say(QStringLiteral("forward")); });
    say(QStringLiteral("first"));
    return QCoreApplication::exec();
}
