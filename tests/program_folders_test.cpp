// Where the program writes: in place in a folder of the user's own, else in a
// private copy of the data that follows the installed version.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

TEST_F(Folders, AReadOnlyFolderGetsAPrivateCopy) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes to read-only folders";
    }
    ::chmod(QFile::encodeName(program + "DATA").constData(), 0555);
    const ProgramFolders f = locateProgramFolders(program, DataFiles);
    ::chmod(QFile::encodeName(program + "DATA").constData(), 0755);
    EXPECT_EQ(f.writable, copy);
    EXPECT_EQ(read(copy + "DATA/A000.001"), "first");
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
