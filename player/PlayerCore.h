#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>

#include "player/EventVariation.h"
#include "player/IniFile.h"
#include "player/ThreadComponent.h"

class AutoOffFade;
class QueuedCalls;
class TMediaPlayer;
class TSoundBuffer;
class TWaveMixer;
class TssVolumeController;

// The player without a window: the scenes, the scene scheduler, the auto-off
// timer, the background music, the system volume and the settings. It owns
// the non-visual components and tells the world what changed through its
// signals; the window, the tray and the media controls drive it through the
// handlers below, which keep the names of the window's controls whose logic
// they hold. Main thread only, apart from the scene worker's run.
class PlayerCore : public QObject {
    Q_OBJECT

public:
    // `programDir` as for the window (TForm1.h). The components are made here;
    // nothing is read or played before FormCreate.
    explicit PlayerCore(QString programDir = {}, QObject* parent = nullptr);
    ~PlayerCore() override;

    // Seconds of the scene scheduler, shortened in tests; read when a scene starts.
    void setSecondLength(std::chrono::microseconds length) { SecondLength = length; }

    // Start-up, settings and shutdown
    void FormCreate();
    void CloseProg();
    // The end that no one is there to answer (a signal at logout or shutdown,
    // the end of the session): CloseProg, and where a settings write fails,
    // the system volume given back all the same and the application told to
    // end with status 1. Returns the failure's text, empty when all was written.
    QString closeUnattended();
    void CheckDataFile(const QString& path);

    // Scenes and the volume
    void SelectSound(unsigned scene);
    void TrackBar1Change(int volume);
    void ClearBuffers();
    void ShowSceneTitle();
    void RestoreWaveHeader(const QString& path);
    void ScrambleWaveHeader(const QString& path);

    // Scene playback; Button1Click is the play button, StartClick and
    // StopClick the tray's Start and Stop.
    void StartScene();
    void StopScene();
    void abfThreadComponent1Execute(const std::shared_ptr<WorkerRun>& run);
    void Timer1Timer();
    void Button1Click();
    void StartClick();
    void StopClick();

    // Auto-off: the switch (a user's click only) and the four durations.
    void ArmAutoOff();
    void EnableAutoOffChoices();
    void ResetAutoOffChoices();
    void CheckBox1Click(bool on);
    void chooseAutoOff(int choice);  // 1..4: 15 min, 30 min, 1 hour, 2 hours
    void Timer2Timer();

    // Background music. The switches run their change logic on every change
    // of state, as a check box's change event does.
    void BuildPlaylist();
    void ShufflePlaylist(QStringList& list);
    void PlayMusic();
    void StopMusic();
    void MediaPlayer1Notify();
    void setMusicOn(bool on);  // CheckBox2
    void CheckBox2Change();
    void MusicOnClick();
    void MusicOff1Click();
    void setAutoPlay(bool on);                    // CheckBox3
    void setDefaultMusic(bool on);                // CheckBox4
    void setCustomMusic(bool on);                 // CheckBox5
    void setCustomFolder(const QString& folder);  // PathEdit
    void CheckBox4Change();
    void CheckBox5Change();
    void PathEditChange();

    // The options page opened, and confirmed.
    void Button10Click();
    void LMDMMButton1Click();

    // What the window shows
    bool playing() const { return playing_; }  // the play button says "Stop"
    int volume() const { return volume_; }
    bool musicOn() const { return musicOn_; }
    bool autoPlay() const { return autoPlay_; }
    bool defaultMusic() const { return defaultMusic_; }
    bool customMusic() const { return customMusic_; }
    const QString& customFolder() const { return customFolder_; }
    bool autoOffOn() const { return autoOffOn_; }
    int autoOffChoice() const { return autoOffChoice_; }  // 0: none
    // Events vary from play to play (settings only, not shown).
    bool variationOn() const { return Variation.on(); }
    bool autoOffChoicesEnabled() const { return autoOffChoicesEnabled_; }

    // The player's state, read-only
    const QString& installDir() const { return InstallDir; }
    const std::array<QString, 2>& musicFolders() const { return MusicFolders; }
    const QStringList& playlist() const { return Playlist; }
    int playlistIndex() const { return PlaylistIndex; }
    bool forceAdvance() const { return ForceAdvance; }
    bool musicPlaying() const { return MusicPlaying; }
    int savedSystemVolume() const { return SavedSystemVolume; }
    int sceneVolume(int scene) const { return SceneVolumes.at(scene); }
    int currentScene() const { return CurrentScene; }
    const QString& sceneTitle() const { return SceneTitle; }
    bool panEvents() const { return PanEvents; }
    int eventMinSecs() const { return EventMinSecs; }
    int eventMaxSecs() const { return EventMaxSecs; }
    int eventBurstMax() const { return EventBurstMax; }
    bool scenePlaying() const { return ScenePlaying; }
    bool optionsOpen() const { return OptionsOpen; }
    bool autoOffArmed() const { return AutoOffArmed; }
    int autoOffElapsed() const { return AutoOffElapsed; }
    int autoOffLimit() const { return AutoOffLimit; }
    // Auto-play at start took the window into the tray; the window's first
    // return from there clears it.
    bool startedHidden() const { return StartedHidden; }
    void clearStartedHidden() { StartedHidden = false; }
    bool isTerminated() const { return Terminated; }  // the application was told to end

signals:
    void playingChanged(bool playing);
    void sceneChanged(int scene, const QString& title);
    void volumeChanged(int volume);
    void musicOnChanged(bool on);
    // The other switches, the custom folder or the auto-off controls.
    void optionsChanged();
    void playlistChanged(int size);
    // One of the player's messages, to be shown modally before the player
    // goes on.
    void message(const QString& text);
    // Auto-play at start: the window goes into the tray before the scene starts.
    void minimizeRequested();

private:
    // Tests and the measuring tools reach the components through it.
    friend class PlayerCoreSeam;

    // The pause that Timer1 measures and the worker run waiting for it.
    struct TimerPause {
        std::weak_ptr<WorkerRun> run;
        unsigned id = 0;
    };

    void setPlaying(bool playing);
    // A switch set in code runs its change logic, as a check box's change event does.
    void setSwitch(bool& value, bool on, void (PlayerCore::*change)());
    void rescan();
    void updateAutoOffFade();
    void Terminate();
    void armTimer1(const std::shared_ptr<WorkerRun>& run, unsigned pauseId, int seconds);
    // One event on `layer` (SoundBuffer2 is 0): varied, or the whole file.
    void playEvent(TSoundBuffer& layer, size_t index);
    void disarmTimer1(const std::shared_ptr<WorkerRun>& run);

    bool playing_ = false;
    int volume_ = MinVolume;
    bool musicOn_ = false;
    bool autoPlay_ = false;
    bool defaultMusic_ = true;
    bool customMusic_ = false;
    QString customFolder_;
    bool autoOffOn_ = false;
    int autoOffChoice_ = 0;
    bool autoOffChoicesEnabled_ = true;

    // Components, in the order of the form description
    TWaveMixer* WaveMixer1 = nullptr;
    TSoundBuffer* SoundBuffer1 = nullptr;
    TSoundBuffer* SoundBuffer2 = nullptr;
    TSoundBuffer* SoundBuffer3 = nullptr;
    TSoundBuffer* SoundBuffer4 = nullptr;
    TssVolumeController* ssVolumeController1 = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    ThreadComponent* abfThreadComponent1 = nullptr;
    IniFile LMDIniCtrl1;

    // Player state, first set by FormCreate
    QString ProgramDir;                   // the data files and the settings
    QString InstallDir;                   // the default music, the help document, the icons
    std::array<QString, 2> MusicFolders;  // [0] the default folder, [1] the custom one
    QStringList Playlist;
    int SavedSystemVolume = 0;
    std::array<int, 9> SceneVolumes{};  // indexed by scene 1..8
    std::atomic<int> CurrentScene{1};
    std::array<QString, 21> DataFilePaths;
    bool StartupFailed = false;
    bool OptionsOpen = false;
    bool ForceAdvance = false;
    int PlaylistIndex = 0;
    bool MusicPlaying = false;
    QSet<QString> SilentPieces;  // pieces that ended without a sound since the last with one
    std::atomic<bool> PanEvents{false};
    bool ScenePlaying = false;
    bool AutoOffArmed = false;
    bool StartedHidden = false;
    QString SceneTitle;
    std::atomic<int> EventMinSecs{0};
    std::atomic<int> EventMaxSecs{0};
    std::atomic<int> EventBurstMax{0};
    int AutoOffElapsed = 0;
    int AutoOffLimit = 0;
    std::chrono::microseconds SecondLength{std::chrono::seconds(1)};
    bool Terminated = false;
    EventVariation Variation;  // settings key Variation: anything but "Off" is on

    TimerPause Timer1Pause;
    // The worker's requests to the main thread (Timer1 arm and disarm).
    QueuedCalls* workerCalls_ = nullptr;
    std::unique_ptr<AutoOffFade> autoOffFade_;

public:
    // The volume slider's range.
    static constexpr int MinVolume = 30;
    static constexpr int MaxVolume = 100;
};
