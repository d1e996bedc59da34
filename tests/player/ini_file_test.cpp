#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "player/IniFile.h"

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/Sonvire.INI");
};

}  // namespace

TEST_F(IniFileTest, ReadsWithDefaultsAndWithoutRegardToCase) {
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("sys", "Vol1", "60"), "60");  // no file
    writeBytes(path, "; comment\r\n[Other]\r\nVol1=5\r\n[SYS]\r\n vol1 = 42 \r\nMusic=On\r\n");
    EXPECT_EQ(ini.ReadString("sys", "Vol1", "60"), "42");
    EXPECT_EQ(ini.ReadString("Sys", "MUSIC", "Off"), "On");
    EXPECT_EQ(ini.ReadString("sys", "Vol2", "60"), "60");  // missing key
    EXPECT_EQ(ini.ReadString("none", "Vol1", "x"), "x");   // missing section
    EXPECT_EQ(ini.ReadString("other", "vol1", "x"), "5");
}

TEST_F(IniFileTest, CutsLongValuesTo2047Characters) {
    writeBytes(path, "[sys]\nMusicPath=" + QByteArray(3000, 'a') + "\n");
    EXPECT_EQ(IniFile(path).ReadString("sys", "MusicPath", {}).size(), 2047);
}

TEST_F(IniFileTest, WritesReplaceInPlaceAppendToSectionAndKeepEverythingElse) {
    struct Case {
        const char* name;
        QByteArray before;
        const char* key;
        const char* value;
        QByteArray after;
    };
    const Case cases[] = {
        {"new file", "", "Selection", "3", "[sys]\nSelection=3\n"},
        {"replace where it stands", "; keep  me\r\n[sys]\r\nVol1=1\r\nSELECTION = 2\r\nVol2=2\r\n",
         "Selection", "5", "; keep  me\r\n[sys]\r\nVol1=1\r\nSelection=5\r\nVol2=2\r\n"},
        {"append at the end of the section", "[sys]\nVol1=1\n\n; tail comment\n[other]\nx = y \n",
         "Music", "Off", "[sys]\nVol1=1\nMusic=Off\n\n; tail comment\n[other]\nx = y \n"},
        {"append the section", "[other]\nx=y", "Vol8", "-1", "[other]\nx=y\n[sys]\nVol8=-1\n"},
        {"last line without line end", "[sys]\nVol1=1", "Vol2", "2", "[sys]\nVol1=1\nVol2=2\n"},
        {"cut after the CR of the last line", "[sys]\r\nVol1=1\r", "Vol2", "2",
         "[sys]\r\nVol1=1\r\nVol2=2\r\n"},
        {"section after a line cut after its CR", "[other]\r\nx=y\r", "Vol8", "-1",
         "[other]\r\nx=y\r\n[sys]\r\nVol8=-1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (!c.before.isEmpty()) {
            writeBytes(path, c.before);
        }
        IniFile(path).WriteString("sys", c.key, c.value);
        EXPECT_EQ(readBytes(path), c.after);
    }
}

// Several keys in one replace of the file come out as the same keys written
// one by one, also where a value cannot be written.
TEST_F(IniFileTest, SeveralKeysAtOnceWriteWhatOneByOneWouldOrNothing) {
    const QList<IniEntry> entries{
        {"Selection", "4"}, {"Vol1", "50"}, {"Music", "Off"}, {"vol1", "55"}, {"Vol8", "80"}};
    const QByteArray files[] = {
        "",
        "; keep  me\r\n[sys]\r\nVOL1 = 1\r\nSelection=2\r\n\r\n[other]\r\nVol8=x\r\n",
        "[other]\nx=y\n[sys]\nMusic=On\n[sys]\nVol8=1",
        "[other]\r\nx=y\r",
    };
    const QString oneByOne = dir.path() + "/one-by-one.ini";
    for (const QByteArray& before : files) {
        SCOPED_TRACE(before.toStdString());
        for (const QString& file : {path, oneByOne}) {
            QFile::remove(file);
            if (!before.isEmpty()) {
                writeBytes(file, before);
            }
        }
        IniFile(path).WriteStrings("sys", entries);
        for (const IniEntry& entry : entries) {
            IniFile(oneByOne).WriteString("sys", entry.key, entry.value);
        }
        EXPECT_EQ(readBytes(path), readBytes(oneByOne));
        const IniValues values = IniFile(path).ReadStrings("SYS", {"vol1", "Selection", "Vol2"});
        EXPECT_EQ(values.value("VOL1", "-"), "55");
        EXPECT_EQ(values.value("Selection", "-"), "4");
        EXPECT_EQ(values.value("Vol2", "-"), "-");
    }

    const QList<IniEntry> refused{{"Vol2", "2"}, {"MusicPath", "a\nb"}, {"Vol3", "3"}};
    EXPECT_THROW(IniFile(path).WriteStrings("sys", refused), EIniFileException);
    EXPECT_THROW(IniFile(oneByOne).WriteString("sys", "MusicPath", "a\nb"), EIniFileException);
    IniFile(oneByOne).WriteString("sys", "Vol2", "2");
    EXPECT_EQ(readBytes(path), readBytes(oneByOne));
    EXPECT_FALSE(readBytes(path).contains("Vol3"));
}

TEST_F(IniFileTest, FailedWriteRaisesWithTheFullPathAndLeavesTheFileIntact) {
    const QByteArray before = "[sys]\nVol1=1\n";
    writeBytes(path, before);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    try {
        IniFile(path).WriteString("sys", "Vol1", "2");
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + path);
    }
    EXPECT_EQ(readBytes(path), before);

    IniFile missingFolder(dir.path() + "/no/such/Sonvire.INI");
    EXPECT_THROW(missingFolder.WriteString("sys", "Vol1", "2"), EIniFileException);
}

TEST_F(IniFileTest, AValueWithALineBreakIsRefusedAndWritesNothing) {
    const QByteArray before = "[sys]\nMusicPath=Songs\n";
    writeBytes(path, before);
    for (const char* value : {"Songs\nAutoPlay=On", "Songs\rAutoPlay=On", "\n"}) {
        try {
            IniFile(path).WriteString("sys", "MusicPath", value);
            FAIL() << "no error";
        } catch (const EIniFileException& e) {
            EXPECT_TRUE(e.Message().startsWith("Unable to write to " + path)) << e.what();
            EXPECT_TRUE(e.Message().contains("MusicPath")) << e.what();
        }
        EXPECT_EQ(readBytes(path), before);
    }
    EXPECT_EQ(IniFile(path).ReadString("sys", "AutoPlay", "Off"), "Off");
}

TEST_F(IniFileTest, AWriteKeepsTheFilesModeAndLinkAndLeavesNoTemporaryFile) {
    const QString real = dir.path() + QStringLiteral("/real.ini");
    writeBytes(real, "[sys]\nVol1=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, path));
    IniFile(path).WriteString("sys", "Vol1", "2");
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readBytes(real), "[sys]\nVol1=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// As root a write through a link would replace any file with one of root's.
TEST_F(IniFileTest, AWriteGoesThroughALinkOnlyToAFileOfTheUsersOwnInTheSameFolder) {
    QTemporaryDir elsewhere;
    struct Case {
        const char* what;
        QString target;
        bool othersFile;
    };
    const Case cases[] = {
        {"a file outside the folder", elsewhere.path() + "/passwd", false},
        {"another user's file in the folder", dir.path() + "/theirs.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = "[other]\nkept=1\n";
        writeBytes(c.target, before);
        if (c.othersFile && ::chown(QFile::encodeName(c.target).constData(), 65534, 65534) != 0) {
            continue;  // only root can give a file away
        }
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(c.target, path));
        try {
            IniFile(path).WriteString("sys", "Vol1", "2");
            FAIL() << "written";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + path);
        }
        EXPECT_EQ(readBytes(c.target), before);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }
}
