#include "app/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "player/FileReplace.h"

namespace {

// Larger than any entry the desktop writes; a larger file is not read whole.
constexpr qint64 kMaxEntrySize = 64 * 1024;

// Exec= holds the path as a quoted argument, whose escapes come under those
// of a string value; % is the field codes' sign.
QString execValue(const QString& program) {
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c;
    }
    QString value = QStringLiteral("\"");
    for (const QChar c : quoted) {
        switch (c.unicode()) {
            case '\\':
                value += QStringLiteral("\\\\");
                break;
            case '\n':
                value += QStringLiteral("\\n");
                break;
            case '\r':
                value += QStringLiteral("\\r");
                break;
            case '\t':
                value += QStringLiteral("\\t");
                break;
            case '%':
                value += QStringLiteral("%%");
                break;
            default:
                value += c;
        }
    }
    return value + u'"';
}

// The folder and those missing above it, made for the user alone.
bool makeFolders(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir()) {
        return true;
    }
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath() || !makeFolders(parent)) {
        return false;
    }
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST;
}

QString text(const char* source) {
    return QCoreApplication::translate("AutostartEntry", source);
}

}  // namespace

AutostartEntry::AutostartEntry(QString program, QString folder)
    : program_(std::move(program)), folder_(QDir::cleanPath(folder)) {}

QString AutostartEntry::userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

QString AutostartEntry::path() const {
    return folder_ + QStringLiteral("/verdanel.desktop");
}

QByteArray AutostartEntry::contents(const QString& program) {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Verdanel\n"
               "Comment=Play relaxing nature soundscapes\n"
               "Exec=%1\n"
               "Icon=verdanel\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(execValue(program))
        .toUtf8();
}

bool AutostartEntry::isOn() const {
    QFile file(path());
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    bool inEntry = false;
    for (const QByteArray& raw : file.read(kMaxEntrySize).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inEntry || equals < 0) {
            continue;
        }
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            return false;
        }
    }
    return true;
}

QString AutostartEntry::set(bool on) const {
    const QString entry = path();
    const QByteArray native = QFile::encodeName(entry);
    struct stat found {};
    if (::lstat(native.constData(), &found) == 0) {
        if (!S_ISREG(found.st_mode)) {
            return text("%1 is not a plain file: left as it is").arg(entry);
        }
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return text("cannot look at %1: %2")
            .arg(entry, QString::fromLocal8Bit(std::strerror(errno)));
    } else if (!on) {
        return {};
    }
    if (!on) {
        if (::unlink(native.constData()) != 0 && errno != ENOENT) {
            return text("cannot remove %1: %2")
                .arg(entry, QString::fromLocal8Bit(std::strerror(errno)));
        }
        return {};
    }
    if (!makeFolders(folder_)) {
        return text("cannot make the folder %1: %2")
            .arg(folder_, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!replaceFileAt(entry, contents(program_))) {
        return text("cannot write %1").arg(entry);
    }
    return {};
}
