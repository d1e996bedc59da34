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
// signals; the window, the tray, the media controls and the tools drive it
// through the steps below, named for what they do (the window's handlers,
// which keep the names of its controls, call them). Main thread only, apart
// from the scene worker's run.
class PlayerCore : public QObject {
    Q_OBJECT

public:
    // `programDir` as for the window (TForm1.h). The components are made here;
    // nothing is read or played before startUp.
    explicit PlayerCore(QString programDir = {}, QObject* parent = nullptr);
    ~PlayerCore() override;

    // Seconds of the scene scheduler, shortened in tests; read when a scene starts.
    void setSecondLength(std::chrono::microseconds length) { SecondLength = length; }

    // When start-up reads the stored scene's sounds: at once, or (with a
    // window to show, and no auto-play) once the window has shown
    // (finishStartUp), or at a Start before that.
    enum class SceneSounds { Now, WhenShown };

    // Start-up and close
    // Reads the settings, checks the data files, builds the playlist and
    // selects the stored scene; with auto-play the window goes into the tray
    // and playback starts. A missing data file or folder is said once and ends
    // the application.
    void startUp(SceneSounds sounds = SceneSounds::Now);
    // Once the window has shown: the system mixer opened without waiting for
    // it (start-up opens it itself when it needs the user's level), and the
    // stored scene's sounds read if start-up left them. A failed read throws,
    // as selecting the scene would.
    void finishStartUp();
    // Stops the music and the scene (a stop that fails is reported once and
    // the close goes on), writes the scene, the volumes and the music switch,
    // gives the system volume back and ends the application. A failed
    // settings write throws, with the application not told to end.
    void close();
    // The end that no one is there to answer (a signal at logout or shutdown,
    // the end of the session): close, and where a settings write fails,
    // the system volume given back all the same and the application told to
    // end with status 1. Returns the failure's text, empty when all was written.
    QString closeUnattended();

    // Scenes and the volume
    // Makes `scene` (1..8) current: the old scene's volume kept, the new one's
    // set, its title shown and its layers loaded; a playing scene goes on with
    // it. A failed load throws, with what played stopped.
    void selectScene(unsigned scene);
    // The scene's volume, held within MinVolume..MaxVolume; only a change
    // sets the system volume.
    void setVolume(int volume);

    // Playback
    // Starts the scene and the music when stopped, stops both when playing.
    void toggle();
    // Starts the music and the scene, the scene again when already playing.
    void play();
    // Stops the music and the scene.
    void stop();

    // Auto-off: the switch (a user's click only) and the four durations.
    // On enables the four durations; off clears the choice and the countdown.
    void setAutoOff(bool on);
    // 1..4: 15 min, 30 min, 1 hour, 2 hours; the countdown starts again.
    void chooseAutoOff(int choice);
    // Any duration: the switch on and the countdown started again; the
    // choices show it when it is one of theirs.
    void setAutoOffMinutes(int minutes);

    // Background music. The switches run their change logic on every change
    // of state, as a check box's change event does.
    // On plays the music along a playing scene, off stops it; with an empty
    // playlist the switch goes back off (with a message if it was turned on).
    void setMusicOn(bool on);
    // The music switched on, and playing along a playing scene.
    void turnMusicOn();
    // The music switched off and stopped.
    void turnMusicOff();
    // Playback starts with the program (written when the options are confirmed).
    void setAutoPlay(bool on);
    // The default and the custom music folder as sources of the playlist, and
    // the custom folder itself: while the options are open a change rescans
    // the playlist (the folder's only while custom music is on) and restarts
    // music that played at its new first entry.
    void setDefaultMusic(bool on);
    void setCustomMusic(bool on);
    void setCustomFolder(const QString& folder);

    // The options page opened: changes of the music sources take effect from now on.
    void openOptions();
    // The options confirmed: with an empty playlist the default folder is
    // taken, and the music switched off if still empty; the options written.
    void confirmOptions();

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
    // Seconds until the auto-off stop while its countdown runs, else 0.
    int autoOffSecondsLeft() const;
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
    // A scene started or stopped playing: the core's own, so that the
    // scheduler does not call the auto-off that follows it.
    void sceneStarted(QPrivateSignal);
    void sceneStopped(QPrivateSignal);
    // The auto-off countdown started, went on a second or stopped.
    void autoOffChanged();

private:
    // Tests and the measuring tools reach the components through it.
    friend class PlayerCoreSeam;

    // The pause that Timer1 measures and the worker run waiting for it.
    struct TimerPause {
        std::weak_ptr<WorkerRun> run;
        unsigned id = 0;
    };

    // Start-up: a data file that is missing is said once and ends the application.
    void checkDataFile(const QString& path);

    // Scenes
    // The two halves of selectScene: the scene made current (volumes, title,
    // event pauses), and its files read into the layers. A failed read
    // throws, with what played stopped if `wasPlaying`.
    void chooseScene(unsigned scene);
    void loadSceneSounds(bool wasPlaying);
    // The sounds that start-up left for later read now, before the first Start.
    void loadPendingSceneSounds();
    // The loaded layers silent and centred, and the events not panned.
    void ClearBuffers();
    // Tells the current scene and its title (sceneChanged).
    void ShowSceneTitle();
    // A data file's header made readable before loading, and scrambled after.
    void RestoreWaveHeader(const QString& path);
    void ScrambleWaveHeader(const QString& path);

    // The scene scheduler; the auto-off follows it through sceneStarted and
    // sceneStopped.
    // Starts the current scene: its base loop, and the worker for its events.
    void StartScene();
    // Stops the worker and every layer of the current scene.
    void StopScene();
    // The scene worker's run: waits the pauses and fires the event sounds.
    void abfThreadComponent1Execute(const std::shared_ptr<WorkerRun>& run);
    // Timer1's tick: the worker's pause is over.
    void Timer1Timer();

    // The auto-off
    // Starts the countdown afresh for the chosen duration; none without a choice.
    void ArmAutoOff();
    // The four durations enabled; cleared and disabled.
    void EnableAutoOffChoices();
    void ResetAutoOffChoices();
    // A scene's start arms the countdown while the switch is on; its stop stops it.
    void autoOffSceneStarted();
    void autoOffSceneStopped();
    // Timer2's tick: a second of playing counted, playback ended at the limit.
    void Timer2Timer();

    // The music
    // The playlist from the chosen folders, shuffled.
    void BuildPlaylist();
    void ShufflePlaylist(QStringList& list);
    // Plays the current piece, if the music is on and not already playing.
    void PlayMusic();
    // Stops the piece that plays, if any.
    void StopMusic();
    // The media player's notice that a piece ended or stopped: the next one
    // plays, the playlist shuffled again after its last.
    void MediaPlayer1Notify();
    // The change logic of the music switch, of the sources and of the custom folder.
    void applyMusicOn();
    void musicSourcesChanged();
    void customFolderChanged();

    // The music, then the scene, then the play button: the auto-off's end.
    void stopPlayback();
    // The play button's caption, "Start" or "Stop" (playingChanged).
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
    int autoOffSeconds_ = 0;  // the chosen duration, 0 for none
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

    // Player state, first set by startUp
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
    bool SceneSoundsPending = false;  // the current scene's files not yet read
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
