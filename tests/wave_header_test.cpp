#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProgramFolder.h"
#include "core/Exception.h"
#include "player/WaveHeader.h"

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(WaveHeader, RestoresAndScramblesExactlyTheThreeTags) {
    ProgramFolder folder;
    const QString path = folder.file("DATA/A000.001");
    const QByteArray wave = makeWave(4410);
    restoreWaveHeader(path);
    EXPECT_EQ(readBytes(path), wave);
    scrambleWaveHeader(path);
    EXPECT_EQ(readBytes(path), scrambled(wave));
    EXPECT_EQ(readBytes(path)[15], ' ');
    scrambleWaveHeader(path);  // whatever the tags held before
    EXPECT_EQ(readBytes(path), scrambled(wave));
}

TEST(WaveHeader, RefusesMissingWriteProtectedAndLockedFiles) {
    ProgramFolder folder;
    const QString missing = folder.file("DATA/X000.001");
    const QString readOnly = folder.file("DATA/B000.001");
    const QString locked = folder.file("DATA/C000.001");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const int holder = ::open(QFile::encodeName(locked).constData(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    for (const QString& path : {missing, readOnly, locked}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = readBytes(path);
        try {
            restoreWaveHeader(path);
            FAIL() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
        EXPECT_EQ(readBytes(path), before);
    }
    EXPECT_FALSE(QFile::exists(missing));
    ::close(holder);
}
