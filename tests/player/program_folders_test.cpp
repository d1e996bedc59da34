// Where the program writes: in place in a folder of the user's own, else in a
// private copy of the data that follows the installed version.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "player/ProgramFolders.h"

namespace {

const QStringList DataFiles{"DATA/A000.001", "DATA/A000.002"};

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t mode(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Makes a file or folder unwritable for this user: without write permission
// for an ordinary user, immutable for root (whom permissions do not stop).
// False where the file system cannot mark it.
bool setWritable(const QString& path, bool writable) {
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() != 0) {
        struct stat st {};
        ::stat(name.constData(), &st);
        const mode_t mode = writable ? st.st_mode | S_IWUSR : st.st_mode & ~mode_t(0222);
        return ::chmod(name.constData(), mode & 07777) == 0;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = writable ? flags & ~FS_IMMUTABLE_FL : flags | FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return done;
}

class Folders : public testing::Test {
protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/share"));
        write(program + "DATA/A000.001", "first");
        write(program + "DATA/A000.002", "second");
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }
    void markShared() { write(program + SharedMarker, {}); }

    QTemporaryDir installed;
    QTemporaryDir home;
    const QString program = installed.path() + "/";
    const QString copy = home.path() + "/share/verdanel/";
};

}  // namespace

TEST_F(Folders, AFolderOfTheUsersOwnServesForEverything) {
    const ProgramFolders f = locateProgramFolders(program, DataFiles);
    EXPECT_EQ(f.installed, program);
    EXPECT_EQ(f.writable, program);
    EXPECT_TRUE(f.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(Folders, ASharedFolderGetsAPrivateCopyForTheUserAlone) {
    markShared();
    // Chosen before the copy is made (the single-copy guard meets there).
    EXPECT_EQ(chooseProgramFolders(program).writable, copy);
    EXPECT_EQ(mode(copy), 0700u);
    const ProgramFolders f = locateProgramFolders(program, DataFiles);
    EXPECT_EQ(f.installed, program);
    EXPECT_EQ(f.writable, privateFolder());
    EXPECT_EQ(f.writable, copy);
    EXPECT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    EXPECT_EQ(read(copy + "DATA/A000.001"), "first");
    EXPECT_EQ(read(copy + "DATA/A000.002"), "second");
    EXPECT_EQ(mode(copy), 0700u);
    EXPECT_EQ(mode(copy + "DATA"), 0700u);
    EXPECT_EQ(mode(copy + "DATA/A000.001"), 0600u);
    EXPECT_EQ(mode(copy + "DATA/A000.002"), 0600u);
}

TEST_F(Folders, TheCopyIsKeptUntilTheInstalledDataChanges) {
    markShared();
    ASSERT_TRUE(locateProgramFolders(program, DataFiles).error.isEmpty());
    // The player rewrites its copy's headers; a later start keeps them.
    write(copy + "DATA/A000.001", "FIRST");
    ::chmod(QFile::encodeName(copy).constData(), 0755);
    ASSERT_TRUE(locateProgramFolders(program, DataFiles).error.isEmpty());
    EXPECT_EQ(read(copy + "DATA/A000.001"), "FIRST");
    EXPECT_EQ(mode(copy), 0700u);
    // A lost copy comes back alone.
    QFile::remove(copy + "DATA/A000.002");
    ASSERT_TRUE(locateProgramFolders(program, DataFiles).error.isEmpty());
    EXPECT_EQ(read(copy + "DATA/A000.002"), "second");
    EXPECT_EQ(read(copy + "DATA/A000.001"), "FIRST");
    // A new version of the program brings its data.
    write(program + "DATA/A000.002", "second, longer");
    ASSERT_TRUE(locateProgramFolders(program, DataFiles).error.isEmpty());
    EXPECT_EQ(read(copy + "DATA/A000.001"), "first");
    EXPECT_EQ(read(copy + "DATA/A000.002"), "second, longer");
}

TEST_F(Folders, AFolderTheUserCannotWriteGetsAPrivateCopy) {
    if (!setWritable(program, false)) {
        GTEST_SKIP() << "this file system cannot protect the folder";
    }
    const ProgramFolders f = locateProgramFolders(program, DataFiles);
    setWritable(program, true);
    EXPECT_EQ(f.writable, copy);
    EXPECT_EQ(read(copy + "DATA/A000.001"), "first");
}

// A file of the user's own folder that cannot be written is a damaged
// install: it is reported when its scene loads, and the folder's settings
// stay in use.
TEST_F(Folders, AnUnwritableFileOrDataFolderDoesNotMoveTheProgramAway) {
    for (const QString& name : {QStringLiteral("DATA/A000.002"), QStringLiteral("DATA")}) {
        SCOPED_TRACE(name.toStdString());
        if (!setWritable(program + name, false)) {
            GTEST_SKIP() << "this file system cannot protect a file";
        }
        const ProgramFolders f = locateProgramFolders(program, DataFiles);
        const ProgramFolders chosen = chooseProgramFolders(program);
        setWritable(program + name, true);
        EXPECT_EQ(f.writable, program);
        EXPECT_EQ(chosen.writable, program);
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
}

TEST_F(Folders, APrivateFolderThatCannotBeMadeIsSaidAndNothingIsWritable) {
    markShared();
    write(home.path() + "/share/verdanel", "a file in the way");
    const ProgramFolders f = locateProgramFolders(program, DataFiles);
    EXPECT_TRUE(f.writable.isEmpty());
    EXPECT_EQ(f.installed, program);
    EXPECT_TRUE(f.error.contains("share/verdanel")) << f.error.toStdString();
    EXPECT_TRUE(f.error.contains("not a folder")) << f.error.toStdString();
}
