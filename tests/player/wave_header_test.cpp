#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProgramFolder.h"
#include "core/Exception.h"
#include "player/WaveHeader.h"

TEST(WaveHeader, RestoresAndScramblesExactlyTheThreeTags) {
    ProgramFolder folder;
    const QString path = folder.file("DATA/A000.001");
    const QByteArray wave = makeWave(4410);
    restoreWaveHeader(path, folder.path());
    EXPECT_EQ(readBytes(path), wave);
    scrambleWaveHeader(path, folder.path());
    EXPECT_EQ(readBytes(path), scrambled(wave));
    EXPECT_EQ(readBytes(path)[15], ' ');
    scrambleWaveHeader(path, folder.path());  // whatever the tags held before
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
            restoreWaveHeader(path, folder.path());
            FAIL() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
        EXPECT_EQ(readBytes(path), before);
    }
    EXPECT_FALSE(QFile::exists(missing));
    ::close(holder);
}

// Only the program's own regular files are written: opening a pipe would
// wait for good, a device or another user's file must not be changed.
TEST(WaveHeader, WritesOnlyRegularFilesAndFollowsLinksOnlyWithinTheFolder) {
    ProgramFolder folder;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("A000.001");
    writeFile(outside, scrambled(makeWave(10)));
    const QString theirs = folder.file("DATA/theirs");
    writeFile(theirs, scrambled(makeWave(10)));
    const bool gaveAway = ::chown(QFile::encodeName(theirs).constData(), 65534, 65534) == 0;
    const QString pipe = folder.file("DATA/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Link {
        const char* name;
        QString target;
    };
    for (const Link& link : {Link{"DATA/zero", "/dev/zero"}, Link{"DATA/out", outside},
                             Link{"DATA/theirs-link", theirs}, Link{"DATA/own", "A000.001"}}) {
        ASSERT_TRUE(QFile::link(link.target, folder.file(link.name)));
    }
    QStringList refused{pipe, folder.file("DATA/zero"), folder.file("DATA/out")};
    if (gaveAway) {
        refused << folder.file("DATA/theirs-link");
    }
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        try {
            restoreWaveHeader(path, folder.path());
            FAIL() << "written";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
    }
    EXPECT_EQ(readBytes(outside), scrambled(makeWave(10)));
    EXPECT_EQ(readBytes(theirs), scrambled(makeWave(10)));
    // A link to a file of the user's own inside the folder is followed.
    restoreWaveHeader(folder.file("DATA/own"), folder.path());
    EXPECT_EQ(readBytes(folder.file("DATA/A000.001")), makeWave(4410));
}
