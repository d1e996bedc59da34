// The settings file on arbitrary bytes: the first byte picks a key, the rest
// is the file. Reading never fails and never returns more than the longest
// value; a write makes the key read back as written and loses no other line:
// what was there stays, in order, but for the one line of the key it replaced.
#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "player/IniFile.h"

namespace {

// A folder of this run, on a memory file system where there is one (every
// write is flushed to disk), removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        dir_ = base + QStringLiteral("/ini_file_fuzz.%1").arg(::getpid());
        QDir().mkpath(dir_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { QDir(dir_).removeRecursively(); }
    QString file() const { return dir_ + QStringLiteral("/Sonvire.INI"); }

private:
    QString dir_;
};

QByteArrayList lines(const QByteArray& data) {
    if (data.isEmpty()) {
        return {};
    }
    QByteArrayList out = data.split('\n');
    if (data.endsWith('\n')) {
        out.removeLast();
    }
    // A file cut between CR and LF gets its line end completed to CR CR LF:
    // the line reads the same, its value being trimmed.
    for (QByteArray& line : out) {
        while (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return out;
}

bool isSubsequence(const QByteArrayList& part, const QByteArrayList& whole) {
    qsizetype j = 0;
    for (const QByteArray& line : part) {
        while (j < whole.size() && whole[j] != line) {
            ++j;
        }
        if (j == whole.size()) {
            return false;
        }
        ++j;
    }
    return true;
}

bool isLineOfKey(const QByteArray& line, const QString& key) {
    const qsizetype eq = line.indexOf('=');
    return eq > 0 &&
           QString::fromUtf8(line.left(eq).trimmed()).compare(key, Qt::CaseInsensitive) == 0;
}

// Every line before the write is still there, in order, except at most one
// line of the key written.
bool nothingElseLost(const QByteArray& before, const QByteArray& after, const QString& key) {
    const QByteArrayList old = lines(before);
    const QByteArrayList now = lines(after);
    if (isSubsequence(old, now)) {
        return true;
    }
    for (qsizetype i = 0; i < old.size(); ++i) {
        if (isLineOfKey(old[i], key)) {
            QByteArrayList rest = old;
            rest.removeAt(i);
            if (isSubsequence(rest, now)) {
                return true;
            }
        }
    }
    return false;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder scratch;
    static const QString path = scratch.file();
    static const std::array<QString, 5> keys = {
        QStringLiteral("Vol1"), QStringLiteral("Selection"), QStringLiteral("MusicPath"),
        QStringLiteral("music"), QStringLiteral("AutoPlay")};
    if (size == 0) {
        return 0;
    }
    const QString key = keys[data[0] % keys.size()];
    const QByteArray before(reinterpret_cast<const char*>(data + 1),
                            static_cast<qsizetype>(size - 1));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(before) != before.size()) {
            __builtin_trap();
        }
    }

    IniFile ini(path);
    for (const QString& k : keys) {
        if (ini.ReadString(QStringLiteral("sys"), k, {}).size() > IniFile::MaxValueLength) {
            __builtin_trap();
        }
    }
    const QString otherSection = ini.ReadString(QStringLiteral("other"), key, QStringLiteral("-"));
    ini.WriteString(QStringLiteral("sys"), key, QStringLiteral("42"));
    const QByteArray after = readBytes(path);
    if (ini.ReadString(QStringLiteral("sys"), key, {}) != QStringLiteral("42") ||
        ini.ReadString(QStringLiteral("other"), key, QStringLiteral("-")) != otherSection ||
        !nothingElseLost(before, after, key)) {
        __builtin_trap();
    }
    return 0;
}
