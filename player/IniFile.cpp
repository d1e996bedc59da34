#include "player/IniFile.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "player/FileReplace.h"
#include "player/WritePlace.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One line of the file without its line end, and where it sits in the file.
struct Line {
    QByteArrayView text;
    qsizetype begin = 0;  // offset of the first byte
    qsizetype end = 0;    // offset just past the line end
};

qsizetype indexOf(QByteArrayView data, char c, qsizetype from = 0) {
    if (from >= data.size()) {
        return -1;
    }
    const void* at = std::memchr(data.data() + from, c, static_cast<size_t>(data.size() - from));
    return at ? static_cast<const char*>(at) - data.data() : -1;
}

// Calls `visit` with each line in turn until it returns false.
template <typename Visit>
void forEachLine(QByteArrayView data, Visit visit) {
    qsizetype pos = 0;
    while (pos < data.size()) {
        const qsizetype nl = indexOf(data, '\n', pos);
        const qsizetype end = nl < 0 ? data.size() : nl + 1;
        qsizetype textEnd = nl < 0 ? data.size() : nl;
        if (textEnd > pos && data[textEnd - 1] == '\r') {
            --textEnd;
        }
        if (!visit(Line{data.sliced(pos, textEnd - pos), pos, end})) {
            return;
        }
        pos = end;
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

QByteArrayView trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

bool isAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A section or key name as the program asks for it, matched against the
// file's names without regard to case.
class Name {
public:
    explicit Name(const QString& name) : text_(name), utf8_(name.toUtf8()) {}

    bool matches(QByteArrayView stored) const {
        stored = trimmed(stored);
        if (stored.size() == utf8_.size() &&
            std::equal(stored.begin(), stored.end(), utf8_.begin(),
                       [](char a, char b) { return asciiLower(a) == asciiLower(b); })) {
            return true;
        }
        // Folded case may pair characters of other lengths in UTF-8, up to
        // three bytes for one.
        if (stored.size() > 3 * utf8_.size() || 3 * stored.size() < utf8_.size() ||
            (isAscii(stored) && isAscii(utf8_))) {
            return false;
        }
        return QString::fromUtf8(stored).compare(text_, Qt::CaseInsensitive) == 0;
    }

private:
    QString text_;
    QByteArray utf8_;
};

// The name of a "[section]" line (given trimmed, starting with '[').
QByteArrayView sectionName(QByteArrayView line) {
    const qsizetype close = indexOf(line, ']');
    return close < 0 ? line.sliced(1) : line.sliced(1, close - 1);
}

// Where a section and some of its keys sit, found in one pass.
struct Found {
    bool section = false;
    qsizetype lastEntryEnd = -1;            // just past the section's header or its last entry
    std::vector<std::optional<Line>> keys;  // the first line of each key asked for
};

Found find(QByteArrayView data, const QString& section, const QStringList& keys) {
    const Name sectionWanted(section);
    std::vector<Name> keysWanted;
    for (const QString& key : keys) {
        keysWanted.emplace_back(key);
    }
    Found found;
    found.keys.resize(keysWanted.size());
    bool inSection = false;
    forEachLine(data, [&](const Line& line) {
        const QByteArrayView t = trimmed(line.text);
        if (t.startsWith('[')) {
            if (found.section) {
                return false;  // only the first section of that name counts
            }
            inSection = sectionWanted.matches(sectionName(t));
            if (inSection) {
                found.section = true;
                found.lastEntryEnd = line.end;
            }
            return true;
        }
        if (!inSection || t.isEmpty() || t.startsWith(';')) {
            return true;
        }
        found.lastEntryEnd = line.end;
        const qsizetype eq = indexOf(line.text, '=');
        if (eq > 0) {
            for (std::size_t i = 0; i < keysWanted.size(); ++i) {
                if (!found.keys[i] && keysWanted[i].matches(line.text.first(eq))) {
                    found.keys[i] = line;
                }
            }
        }
        return true;
    });
    return found;
}

// The value of a key's line, cut to the longest value read. A UTF-16 unit
// takes at most three bytes of UTF-8, so the bytes past that many are not
// decoded at all.
QString valueOf(const Line& line) {
    QByteArrayView value = trimmed(line.text.sliced(indexOf(line.text, '=') + 1));
    constexpr qsizetype MostBytes = 3 * (IniFile::MaxValueLength + 1);
    if (value.size() > MostBytes) {
        value = value.first(MostBytes);
    }
    return QString::fromUtf8(value).left(IniFile::MaxValueLength);
}

QByteArray lineEndOf(QByteArrayView data) {
    const qsizetype nl = indexOf(data, '\n');
    return nl > 0 && data[nl - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

// What ends the file's unfinished last line: a file cut after the CR of a
// CR LF needs only the LF, or the line would end in CR CR LF.
QByteArray unfinishedLineEnd(QByteArrayView data, const QByteArray& eol) {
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

QString IniValues::value(const QString& key, const QString& defaultValue) const {
    const auto it = found_.constFind(key.toCaseFolded());
    return it == found_.cend() ? defaultValue : *it;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return ReadStrings(section, {key}).value(key, defaultValue);
}

IniValues IniFile::ReadStrings(const QString& section, const QStringList& keys) const {
    const QByteArray data = readAll();
    const Found found = find(data, section, keys);
    IniValues values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (const auto& line = found.keys[static_cast<std::size_t>(i)]) {
            values.found_.insert(keys[i].toCaseFolded(), valueOf(*line));
        }
    }
    return values;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    WriteStrings(section, {{key, value}});
}

void IniFile::WriteStrings(const QString& section, const QList<IniEntry>& entries) {
    // A line break would end the entry early and make the rest of the value
    // a line of its own, read back as further keys. As one by one, the
    // entries before it are written.
    const auto broken = std::find_if(entries.cbegin(), entries.cend(), [](const IniEntry& entry) {
        return entry.value.contains(QLatin1Char('\n')) || entry.value.contains(QLatin1Char('\r'));
    });
    if (broken != entries.cend()) {
        WriteStrings(section, entries.first(broken - entries.cbegin()));
        throw EIniFileException(
            QCoreApplication::translate("IniFile",
                                        "Unable to write to %1: the value of %2 holds a line break")
                .arg(QFileInfo(path_).absoluteFilePath(), broken->key));
    }
    // A key given twice is written once, as given last.
    QList<IniEntry> unique;
    QStringList keys;
    for (const IniEntry& entry : entries) {
        const auto same = std::find_if(keys.cbegin(), keys.cend(), [&](const QString& key) {
            return key.compare(entry.key, Qt::CaseInsensitive) == 0;
        });
        if (same == keys.cend()) {
            unique.append(entry);
            keys.append(entry.key);
        } else {
            unique[same - keys.cbegin()] = entry;
        }
    }
    if (unique.isEmpty()) {
        return;
    }

    const QByteArray data = readAll();
    const Found found = find(data, section, keys);
    const QByteArray eol = lineEndOf(data);
    // The keys found are replaced where they stand, in the file's order;
    // the others go after the section's last entry.
    std::vector<std::pair<Line, QByteArray>> replaced;
    QByteArray added;
    for (qsizetype i = 0; i < unique.size(); ++i) {
        const QByteArray entry = unique[i].key.toUtf8() + '=' + unique[i].value.toUtf8();
        if (const auto& line = found.keys[static_cast<std::size_t>(i)]) {
            replaced.emplace_back(*line, entry);
        } else {
            added += entry + eol;
        }
    }
    std::sort(replaced.begin(), replaced.end(),
              [](const auto& a, const auto& b) { return a.first.begin < b.first.begin; });
    QByteArray out;
    out.reserve(data.size() + added.size() + section.size() + 64 * unique.size());
    qsizetype copied = 0;
    for (const auto& [line, entry] : replaced) {
        out += QByteArrayView(data).sliced(copied, line.begin - copied);
        out += entry;
        copied = line.begin + line.text.size();
    }
    if (!added.isEmpty()) {
        const qsizetype at = found.section ? found.lastEntryEnd : data.size();
        out += QByteArrayView(data).sliced(copied, at - copied);
        copied = at;
        if (at == data.size() && !data.isEmpty() && !data.endsWith('\n')) {
            out += unfinishedLineEnd(data, eol);
        }
        if (!found.section) {
            out += '[' + section.toUtf8() + ']' + eol;
        }
        out += added;
    }
    out += QByteArrayView(data).sliced(copied);
    replaceFile(out);
}

void IniFile::replaceFile(const QByteArray& contents) const {
    const QFileInfo file(path_);
    const QString fullPath = file.absoluteFilePath();
    const EIniFileException failure(
        QCoreApplication::translate("IniFile", "Unable to write to %1").arg(fullPath));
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
