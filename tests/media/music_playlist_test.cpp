#include <gtest/gtest.h>

#include "MediaTestFiles.h"
#include "media/MusicPlaylist.h"

#include <QDir>
#include <QTemporaryDir>

using namespace musicplaylist;

namespace {

TEST(MusicPlaylist, TellsMusicByTheEndOfTheName) {
    struct Case {
        const char* name;
        bool music;
        bool sampled;
    };
    const Case cases[] = {
        {"Rain.mp3", true, true},    {"RAIN.MP3", true, true},   {"tune.Mid", true, false},
        {"xmp3", true, true},        {"a.WaV", true, true},      {"wav", true, true},
        {"Brook.flac", true, true},  {"Brook.FLAC", true, true}, {"x.Ogg", true, true},
        {"night.opus", true, true},  {"ogg", true, true},        {"Xflac", true, true},
        {"tune.midi", false, false}, {"mp3.txt", false, false},  {"p3", false, false},
        {"", false, false},          {"song.mp4", false, false}, {"a.oga", false, false},
        {"a.fla", false, false},     {"a.opu", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isMusicFileName(QString::fromUtf8(c.name)), c.music) << c.name;
        EXPECT_EQ(isSampledMusicFileName(QString::fromUtf8(c.name)), c.sampled) << c.name;
    }
}

class Folders : public ::testing::Test {
protected:
    void file(const QString& name, const QByteArray& content = "data") {
        mediatest::writeFile(dir.filePath(name), content);
    }
    QString path() const { return dir.path(); }

    QTemporaryDir dir;
};

TEST_F(Folders, TakesNonEmptyMusicFilesAndNothingElse) {
    for (const char* name : {"Rain.mp3", "RAIN.MP3", "tune.Mid", "tune.midi", "xmp3", ".hidden.wav",
                             "notes.txt", "Brook.flac", "night.OPUS", "sea.ogg", "sea.oga"}) {
        file(name);
    }
    file("a.wav", {});
    QDir(path()).mkpath("old.wav/inner.mp3");
    file("old.wav/deep.mp3");
    QStringList found = scanFolder(path());
    found.sort();
    const QString p = path() + "/";
    EXPECT_EQ(found,
              QStringList({p + ".hidden.wav", p + "Brook.flac", p + "RAIN.MP3", p + "Rain.mp3",
                           p + "night.OPUS", p + "sea.ogg", p + "tune.Mid", p + "xmp3"}));
}

TEST_F(Folders, EmptyOrMissingFolderGivesNothing) {
    EXPECT_TRUE(scanFolder({}).isEmpty());
    EXPECT_TRUE(scanFolder(path() + "/missing").isEmpty());
    EXPECT_TRUE(scanFolder(path()).isEmpty());
}

TEST_F(Folders, BuildsOneSortedListFromBothFolders) {
    file("b.mp3");
    file("A.wav");
    file("c.MID");
    const QString p = path();
    const QStringList once{p + "/A.wav", p + "/b.mp3", p + "/c.MID"};
    EXPECT_EQ(build({p}), once);
    EXPECT_EQ(build({p, {}}), once);
    // The same folder twice lists every file twice.
    EXPECT_EQ(build({p, p}), QStringList({p + "/A.wav", p + "/A.wav", p + "/b.mp3", p + "/b.mp3",
                                          p + "/c.MID", p + "/c.MID"}));
    // A trailing separator doubles it in the entries; the file system takes that.
    const QStringList doubled = build({p + "/"});
    EXPECT_EQ(doubled.first(), p + "//A.wav");
    EXPECT_TRUE(QFileInfo::exists(doubled.first()));
}

TEST(MusicPlaylist, SortsIgnoringCase) {
    QStringList entries{"/m/b.mp3", "/m/A.mp3", "/m/c.MID", "/m/a2.wav"};
    sortEntries(entries);
    EXPECT_EQ(entries, QStringList({"/m/A.mp3", "/m/a2.wav", "/m/b.mp3", "/m/c.MID"}));
}

TEST(MusicPlaylist, ShortListsAreNotShuffledNorIsTheGeneratorTouched) {
    for (QStringList entries : {QStringList{}, QStringList{"a"}, QStringList{"a", "b"}}) {
        const QStringList before = entries;
        int calls = 0;
        shuffle(
            entries, [&] { ++calls; }, [&](int) { return ++calls, 0; });
        EXPECT_EQ(entries, before);
        EXPECT_EQ(calls, 0);
    }
}

TEST(MusicPlaylist, ShuffleReseedsThenExchangesEachEntryWithOneAfterIt) {
    QStringList entries{"a", "b", "c", "d"};
    std::vector<int> ranges;
    bool reseeded = false;
    const int draws[] = {3, 0, 1, 0};
    shuffle(
        entries, [&] { reseeded = ranges.empty(); },
        [&](int range) {
            ranges.push_back(range);
            return draws[ranges.size() - 1];
        });
    EXPECT_TRUE(reseeded);
    EXPECT_EQ(ranges, std::vector<int>({4, 3, 2, 1}));
    // a<->d, b stays, c<->a, last with itself.
    EXPECT_EQ(entries, QStringList({"d", "b", "a", "c"}));
}

}  // namespace
