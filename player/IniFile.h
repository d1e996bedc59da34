#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Exception.h"

// A settings write that did not reach the disk: "Unable to write to %s".
VERDANEL_DECLARE_EXCEPTION(EIniFileException, Exception)

// One key and its value, as written.
struct IniEntry {
    QString key;
    QString value;
};

// Values read from one section in one pass over the file.
class IniValues {
public:
    // The stored value of `key` (one of those asked for), or `defaultValue`
    // when the file, the section or the key is missing.
    QString value(const QString& key, const QString& defaultValue) const;

private:
    friend class IniFile;
    QHash<QString, QString> found_;  // by the key's case-folded name
};

// An INI file read and written through: nothing is cached, so the file on
// disk is always the truth. Section and key names match without regard to
// case; every line the program does not write is kept byte for byte. Each
// call reads the file once and goes over it once, whatever its size, so that
// the keys of one step (start-up, Close) are read or written together.
class IniFile {
public:
    // A value longer than this is cut when read.
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(QString path);

    const QString& FileName() const { return path_; }

    // The stored value, or `defaultValue` when the file, section or key is missing.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // The stored values of `keys` in `section`.
    IniValues ReadStrings(const QString& section, const QStringList& keys) const;

    // Replaces the key where it stands or appends it to its section (the
    // section to the file). The file is replaced atomically and is on disk
    // before the call returns; a failure raises EIniFileException, and so
    // does a value with a line break, which is refused.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // The same for several keys in one replace of the file, with what
    // writing them one by one would leave: new keys are appended in the
    // order given; a value with a line break is refused after the entries
    // before it are written; a failed write leaves the file as it was.
    void WriteStrings(const QString& section, const QList<IniEntry>& entries);

private:
    QByteArray readAll() const;
    void replaceFile(const QByteArray& contents) const;

    QString path_;
};
