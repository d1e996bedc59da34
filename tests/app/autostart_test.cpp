// The login entry: written whole where the desktop looks for it, read as the
// desktop reads it, and a link at its place never followed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "WaitFor.h"
#include "app/Autostart.h"

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class Autostart : public ::testing::Test {
protected:
    QString folder() const { return config_.filePath(QStringLiteral("autostart")); }
    AutostartEntry entry() const {
        return AutostartEntry(QStringLiteral("/opt/v/verdanel"), folder());
    }

    QTemporaryDir config_;
};

TEST_F(Autostart, FolderFollowsTheEnvironment) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    EXPECT_EQ(AutostartEntry::userFolder(), folder());
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AutostartEntry::userFolder(),
              QDir::homePath() + QStringLiteral("/.config/autostart"));
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(Autostart, OnWritesTheEntryInAFolderForTheUserAloneOffRemovesIt) {
    EXPECT_FALSE(entry().isOn());
    EXPECT_EQ(entry().set(false), QString());
    EXPECT_EQ(entry().set(true), QString());
    EXPECT_TRUE(entry().isOn());
    EXPECT_EQ(QFileInfo(folder()).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(readBytes(entry().path()),
              AutostartEntry::contents(QStringLiteral("/opt/v/verdanel")));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"verdanel.desktop"});
    // Written again over itself, still one whole file.
    EXPECT_EQ(entry().set(true), QString());
    EXPECT_EQ(entry().set(false), QString());
    EXPECT_FALSE(entry().isOn());
    EXPECT_FALSE(QFileInfo::exists(entry().path()));
}

TEST_F(Autostart, StateAsTheDesktopReadsIt) {
    struct Case {
        const char* text;
        bool on;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nExec=verdanel\n", true},
        {"[Desktop Entry]\nExec=verdanel\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nExec=verdanel\n[Desktop Action a]\nHidden=true\n", true},
    };
    QDir().mkpath(folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeText(entry().path(), c.text);
        EXPECT_EQ(entry().isOn(), c.on);
    }
    QFile::remove(entry().path());
    QDir().mkpath(entry().path());
    EXPECT_FALSE(entry().isOn());
}

TEST_F(Autostart, ALinkAtItsPlaceIsNeverFollowedNorReplaced) {
    QDir().mkpath(folder());
    const QString target = config_.filePath(QStringLiteral("elsewhere"));
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        QFile::remove(target);
        if (!dangling) {
            writeText(target, "[Desktop Entry]\nExec=other\n");
        }
        QFile::remove(entry().path());
        ASSERT_TRUE(QFile::link(target, entry().path()));
        // Read as the desktop reads it, through the link.
        EXPECT_EQ(entry().isOn(), !dangling);
        for (const bool on : {true, false}) {
            EXPECT_TRUE(entry().set(on).contains(QStringLiteral("left as it is")));
            EXPECT_TRUE(QFileInfo(entry().path()).isSymLink());
            EXPECT_EQ(QFileInfo::exists(target), !dangling);
        }
        if (!dangling) {
            EXPECT_EQ(readBytes(target), "[Desktop Entry]\nExec=other\n");
        }
    }
}

// The desktop's own launcher starts the program named in the entry, whatever
// its path holds.
TEST_F(Autostart, TheDesktopStartsTheProgramFromTheEntry) {
    // GLib looks for the program before it expands the field codes, so a % in
    // the path is checked in the text alone.
    EXPECT_TRUE(AutostartEntry::contents(QStringLiteral("/a%f/verdanel"))
                    .contains("\nExec=\"/a%%f/verdanel\"\n"));
    const QString odd = config_.filePath(QStringLiteral("a b \"c\" $HOME `d` \\e 'g'"));
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString program = odd + QStringLiteral("/verdanel");
    const QString mark = config_.filePath(QStringLiteral("started"));
    writeText(program, "#!/bin/sh\nprintf '%s' \"$0\" > \"" + QFile::encodeName(mark) + "\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const AutostartEntry entry(program, folder());
    ASSERT_EQ(entry.set(true), QString());
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entry.path()});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    EXPECT_EQ(validate.readAll(), QByteArray());

    QProcess::execute(QStringLiteral("gio"), {QStringLiteral("launch"), entry.path()});
    ASSERT_TRUE(waitFor([&] { return QFileInfo(mark).size() > 0; }));
    EXPECT_EQ(QString::fromUtf8(readBytes(mark)), program);
}

}  // namespace
