#include "player/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include "player/FileReplace.h"
#include "player/WritePlace.h"

#include <sys/stat.h>

#include <optional>

namespace {

// One line of the file without its line end, and where it sits in the file.
struct Line {
    QByteArray text;
    qsizetype begin = 0;  // offset of the first byte
    qsizetype end = 0;    // offset just past the line end
};

QList<Line> splitLines(const QByteArray& data) {
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype nl = data.indexOf('\n', pos);
        const qsizetype end = nl < 0 ? data.size() : nl + 1;
        qsizetype textEnd = nl < 0 ? data.size() : nl;
        if (textEnd > pos && data[textEnd - 1] == '\r') {
            --textEnd;
        }
        lines.append({data.mid(pos, textEnd - pos), pos, end});
        pos = end;
    }
    return lines;
}

bool sameName(const QByteArray& stored, const QString& wanted) {
    return QString::fromUtf8(stored.trimmed()).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<QByteArray> sectionName(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) {
        return std::nullopt;
    }
    const qsizetype close = t.indexOf(']');
    return close < 0 ? t.mid(1) : t.mid(1, close - 1);
}

// Where a key sits: the line of the key, or of the section's last entry.
struct Place {
    std::optional<qsizetype> sectionLine;
    std::optional<qsizetype> keyLine;
    qsizetype lastEntryLine = -1;  // the section's header or its last entry
};

Place find(const QList<Line>& lines, const QString& section, const QString& key) {
    Place place;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i].text)) {
            if (place.sectionLine) {
                break;  // only the first section of that name counts
            }
            inSection = sameName(*name, section);
            if (inSection) {
                place.sectionLine = i;
                place.lastEntryLine = i;
            }
            continue;
        }
        const QByteArray t = lines[i].text.trimmed();
        if (!inSection || t.isEmpty() || t.startsWith(';')) {
            continue;
        }
        place.lastEntryLine = i;
        const qsizetype eq = lines[i].text.indexOf('=');
        if (eq > 0 && !place.keyLine && sameName(lines[i].text.left(eq), key)) {
            place.keyLine = i;
        }
    }
    return place;
}

QByteArray lineEndOf(const QByteArray& data) {
    const qsizetype nl = data.indexOf('\n');
    return nl > 0 && data[nl - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

// What ends the file's unfinished last line: a file cut after the CR of a
// CR LF needs only the LF, or the line would end in CR CR LF.
QByteArray unfinishedLineEnd(const QByteArray& data, const QByteArray& eol) {
    return data.endsWith('\r') ? QByteArrayLiteral("\n") : eol;
}

// A file without any write permission bit counts as write-protected, also for
// a user whom the system would let write anyway.
bool writeProtected(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return false;
    }
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QByteArray IniFile::readAll() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const QList<Line> lines = splitLines(readAll());
    const Place place = find(lines, section, key);
    if (!place.keyLine) {
        return defaultValue;
    }
    const QByteArray& text = lines[*place.keyLine].text;
    const QString value = QString::fromUtf8(text.mid(text.indexOf('=') + 1).trimmed());
    return value.left(MaxValueLength);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // A line break would end the entry early and make the rest of the value
    // a line of its own, read back as further keys.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        throw EIniFileException(
            QStringLiteral("Unable to write to %1: the value of %2 holds a line break")
                .arg(QFileInfo(path_).absoluteFilePath(), key));
    }
    QByteArray data = readAll();
    const QList<Line> lines = splitLines(data);
    const Place place = find(lines, section, key);
    const QByteArray eol = lineEndOf(data);
    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
    if (place.keyLine) {
        const Line& line = lines[*place.keyLine];
        data.replace(line.begin, line.text.size(), entry);
    } else if (place.sectionLine) {
        const Line& last = lines[place.lastEntryLine];
        const qsizetype at = last.end;
        QByteArray insert = entry + eol;
        if (at == data.size() && !data.endsWith('\n')) {
            insert = unfinishedLineEnd(data, eol) + entry + eol;
        }
        data.insert(at, insert);
    } else {
        if (!data.isEmpty() && !data.endsWith('\n')) {
            data += unfinishedLineEnd(data, eol);
        }
        data += '[' + section.toUtf8() + ']' + eol + entry + eol;
    }
    replaceFile(data);
}

void IniFile::replaceFile(const QByteArray& contents) const {
    const QFileInfo file(path_);
    const QString fullPath = file.absoluteFilePath();
    const EIniFileException failure(QStringLiteral("Unable to write to %1").arg(fullPath));
    if (writeProtected(path_)) {
        throw failure;
    }
    // A link is followed only to a file of the user's own in the same folder.
    struct stat st {};
    const QString target = file.canonicalFilePath();
    if (!target.isEmpty() && (::stat(QFile::encodeName(target).constData(), &st) != 0 ||
                              !mayWriteThrough(file.absolutePath(), fullPath, st.st_uid))) {
        throw failure;
    }
    if (!replaceFileContents(path_, contents)) {
        throw failure;
    }
}
