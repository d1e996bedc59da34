#pragma once

#include <QByteArray>
#include <QString>

#include "core/Exception.h"

// A settings write that did not reach the disk: "Unable to write to %s".
VERDANEL_DECLARE_EXCEPTION(EIniFileException, Exception)

// An INI file read and written through on every call: nothing is cached, so
// the file on disk is always the truth. Section and key names match without
// regard to case; every line the program does not write is kept byte for byte.
class IniFile {
public:
    // A value longer than this is cut when read.
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(QString path);

    const QString& FileName() const { return path_; }

    // The stored value, or `defaultValue` when the file, section or key is missing.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;

    // Replaces the key where it stands or appends it to its section (the
    // section to the file). The file is replaced atomically and is on disk
    // before the call returns; a failure raises EIniFileException, and so
    // does a value with a line break, which is refused.
    void WriteString(const QString& section, const QString& key, const QString& value);

private:
    QByteArray readAll() const;
    void replaceFile(const QByteArray& contents) const;

    QString path_;
};
