#include "player/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const QString DataFolder = QStringLiteral("DATA");
// Beside the copies: what the source files were when they were copied, so
// that a new version of the program brings its own data.
const QString StampFile = QStringLiteral("DATA/.copied-from");

QString text(const char* source) {
    return QCoreApplication::translate("ProgramFolders", source);
}

// `what` names the path as %1: "cannot make %1".
QString failure(const char* what, const QString& path, int error) {
    return QStringLiteral("%1 (%2)").arg(text(what).arg(path),
                                         QString::fromLocal8Bit(std::strerror(error)));
}

bool writable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool usableInPlace(const QString& programDir) {
    return !QFileInfo::exists(programDir + QLatin1String(SharedMarker)) && writable(programDir);
}

// A folder of the user's own, for the user alone.
QString makePrivateFolder(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        return failure(QT_TRANSLATE_NOOP("ProgramFolders", "cannot make %1"), path, errno);
    }
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        return failure(QT_TRANSLATE_NOOP("ProgramFolders", "cannot read %1"), path, errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return text(QT_TRANSLATE_NOOP("ProgramFolders", "%1 is not a folder")).arg(path);
    }
    if (st.st_uid != ::geteuid()) {
        return text(QT_TRANSLATE_NOOP("ProgramFolders", "%1 belongs to another user")).arg(path);
    }
    if ((st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0) {
        return failure(QT_TRANSLATE_NOOP("ProgramFolders", "cannot make private %1"), path, errno);
    }
    return {};
}

// Written whole or not at all: into a new file for the user alone, synced,
// then renamed over the old one.
QString writeWhole(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray temporary = name + ".new";
    ::unlink(temporary.constData());
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return failure(QT_TRANSLATE_NOOP("ProgramFolders", "cannot write %1"), path, errno);
    }
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n > 0) {
            at += n;
            left -= n;
        }
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.constData(), name.constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        return failure(QT_TRANSLATE_NOOP("ProgramFolders", "cannot write %1"), path, error);
    }
    return {};
}

QByteArray sourceStamp(const QString& source, const QStringList& dataFiles) {
    QByteArray stamp;
    for (const QString& name : dataFiles) {
        struct stat st {};
        if (::stat(QFile::encodeName(source + name).constData(), &st) == 0) {
            stamp += QFile::encodeName(name) + ' ' + QByteArray::number(qint64(st.st_size)) + ' ' +
                     QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
                     QByteArray::number(qint64(st.st_mtim.tv_nsec)) + '\n';
        }
    }
    return stamp;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString privateFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/verdanel/");
}

QString preparePrivateCopy(const QString& source, const QString& target,
                           const QStringList& dataFiles) {
    QDir().mkpath(QFileInfo(QDir::cleanPath(target)).path());
    for (const QString& folder : {target, target + DataFolder}) {
        if (QString error = makePrivateFolder(folder); !error.isEmpty()) {
            return error;
        }
    }
    const QByteArray stamp = sourceStamp(source, dataFiles);
    const bool sameVersion = readAll(target + StampFile) == stamp;
    for (const QString& name : dataFiles) {
        const QFileInfo from(source + name);
        const QFileInfo to(target + name);
        if (!from.isFile() || (sameVersion && to.isFile() && to.size() == from.size())) {
            continue;
        }
        QFile in(from.filePath());
        if (!in.open(QIODevice::ReadOnly)) {
            return text(QT_TRANSLATE_NOOP("ProgramFolders", "cannot read %1"))
                       .arg(from.filePath()) +
                   QStringLiteral(" (%1)").arg(in.errorString());
        }
        if (QString error = writeWhole(to.filePath(), in.readAll()); !error.isEmpty()) {
            return error;
        }
    }
    return sameVersion ? QString() : writeWhole(target + StampFile, stamp);
}

ProgramFolders chooseProgramFolders(const QString& programDir) {
    if (usableInPlace(programDir)) {
        return {programDir, programDir, {}};
    }
    const QString target = privateFolder();
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(programDir).canonicalFilePath()) {
        return {programDir,
                {},
                text(QT_TRANSLATE_NOOP("ProgramFolders", "the program folder %1 cannot be written"))
                    .arg(programDir)};
    }
    QDir().mkpath(QFileInfo(QDir::cleanPath(target)).path());
    const QString error = makePrivateFolder(target);
    return {programDir, error.isEmpty() ? target : QString(), error};
}

ProgramFolders locateProgramFolders(const QString& programDir, const QStringList& dataFiles) {
    ProgramFolders folders = chooseProgramFolders(programDir);
    if (folders.writable.isEmpty() || folders.writable == programDir) {
        return folders;
    }
    folders.error = preparePrivateCopy(programDir, folders.writable, dataFiles);
    if (!folders.error.isEmpty()) {
        folders.writable.clear();
    }
    return folders;
}
