#pragma once

// The whole program run as real processes from a program folder of the
// test's own (small data files and a copy of the program), in a runtime
// folder of its own. Every copy started is stopped at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "ProgramFolder.h"

class ProgramCopies {
public:
    ProgramCopies() {
        EXPECT_TRUE(runtime_.isValid());
        EXPECT_TRUE(QFile::copy(QStringLiteral(VERDANEL_PROGRAM), program()));
        const QString icon = QStringLiteral("icons/verdanel-256.png");
        EXPECT_TRUE(QDir(path()).mkpath(QStringLiteral("icons")));
        EXPECT_TRUE(QFile::copy(QFileInfo(QStringLiteral(VERDANEL_PROGRAM)).dir().filePath(icon),
                                folder_.file(icon)));
    }
    ~ProgramCopies() {
        for (auto& copy : copies_) {
            if (copy->state() != QProcess::NotRunning) {
                copy->terminate();
                if (!copy->waitForFinished(10000)) {
                    copy->kill();
                    copy->waitForFinished();
                }
            }
        }
    }
    ProgramCopies(const ProgramCopies&) = delete;
    ProgramCopies& operator=(const ProgramCopies&) = delete;

    QString program() const { return folder_.file(QStringLiteral("verdanel")); }
    QString settings() const { return folder_.file(QStringLiteral("Sonvire.INI")); }
    QString path() const { return folder_.path(); }

    // Each copy answers its messages into a log of its own (see MessageLog.h).
    static QString messages(const QProcess& copy) {
        return QString::fromUtf8(readBytes(copy.property("messageLog").toString()));
    }

    QProcess& start(const QProcessEnvironment& extra = {}, const QStringList& arguments = {},
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
        auto copy = std::make_unique<QProcess>();
        copy->setProcessChannelMode(channels);
        const QString log =
            runtime_.filePath(QStringLiteral("messages-%1.log").arg(copies_.size()));
        copy->setProperty("messageLog", log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("VERDANEL_MESSAGE_LOG"), log);
        for (const QString& key : extra.keys()) {
            env.insert(key, extra.value(key));
        }
        copy->setProcessEnvironment(env);
        copy->start(program(), arguments);
        EXPECT_TRUE(copy->waitForStarted());
        copies_.push_back(std::move(copy));
        return *copies_.back();
    }

private:
    ProgramFolder folder_;
    QTemporaryDir runtime_;
    std::vector<std::unique_ptr<QProcess>> copies_;
};

// Whether the copy has a stream on the sound server.
inline bool playing(const QProcess& copy) {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    EXPECT_TRUE(pactl.waitForFinished());
    return QString::fromUtf8(pactl.readAllStandardOutput())
        .contains(QStringLiteral("application.process.id = \"%1\"").arg(copy.processId()));
}
