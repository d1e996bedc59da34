#pragma once

#include <QButtonGroup>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>

#include "IniFile.h"
#include "QueuedCalls.h"
#include "ThreadComponent.h"
#include "ui_TForm1.h"

class AutoOffFade;
class QAction;
class TLMDPopupMenu;
class TabfOneInstance;
class TabfTrayIcon;
class TMediaPlayer;
class TSoundBuffer;
class TWaveMixer;
class TssVolumeController;

// The program's one window and the whole player: start-up and shutdown,
// scenes, the scene scheduler, the auto-off timer, the background music, the
// pages and the tray. The handlers are split into files by concern.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    // `programDir` is the folder of the data files and the settings, and of
    // the music, help and icons (with a trailing '/'); empty means the
    // executable's folder, or a private copy of its data (ProgramFolders.h).
    explicit TForm1(QString programDir = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Seconds of the scene scheduler, shortened in tests; read when a scene starts.
    void setSecondLength(std::chrono::microseconds length) { SecondLength = length; }

    // Start-up, settings and shutdown
    void FormCreate();
    void CloseProg();
    void CheckDataFile(const QString& path);
    void CloseButtonClick();
    void CloseClick();

    // Scenes
    void SelectSound(unsigned scene);
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void TrackBar1Change();
    void ClearBuffers();
    void ShowSceneTitle();
    void RestoreWaveHeader(const QString& path);
    void ScrambleWaveHeader(const QString& path);

    // Scene playback
    void StartScene();
    void StopScene();
    void abfThreadComponent1Execute(const std::shared_ptr<WorkerRun>& run);
    void Timer1Timer();
    void Button1Click();
    void StartClick();
    void StopClick();

    // Auto-off
    void ArmAutoOff();
    void EnableAutoOffChoices();
    void ResetAutoOffChoices();
    void CheckBox1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Timer2Timer();

    // Background music
    void BuildPlaylist();
    void ShufflePlaylist(QStringList& list);
    void PlayMusic();
    void StopMusic();
    void MediaPlayer1Notify();
    void CheckBox2Change();
    void MusicOnClick();
    void MusicOff1Click();
    void CheckBox4Change();
    void CheckBox5Change();
    void PathEditChange();

    // Window and pages
    void Button10Click();
    void Button11Click();
    void LMDMMButton1Click();
    void MinButtonClick();
    void HelpButtonClick();

    // Tray
    void Show1Click();
    void abfTrayIcon1DblClick();
    // Minimises the application: into the tray, or onto the taskbar where
    // there is no tray.
    void MinimizeApplication();
    // Shows the window from the tray or the taskbar, in front.
    void comeForward();

    // Non-visual components, owned by the form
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
    TabfOneInstance* abfOneInstance1 = nullptr;
    TabfTrayIcon* abfTrayIcon1 = nullptr;
    TLMDPopupMenu* LMDPopupMenu1 = nullptr;
    QAction* Show1 = nullptr;
    QAction* Start = nullptr;
    QAction* Stop = nullptr;
    QAction* MusicOn = nullptr;
    QAction* MusicOff1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Close = nullptr;
    QButtonGroup* AutoOffChoices = nullptr;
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

    bool Terminated = false;  // the application was told to end

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The pause that Timer1 measures and the worker run waiting for it.
    struct TimerPause {
        std::weak_ptr<WorkerRun> run;
        unsigned id = 0;
    };

    void setUpWindow();
    void connectHandlers();
    // Accessible names and keys (F1, Ctrl+Q, 1-8).
    void setUpKeysAndNames();
    // The current scene's button shows as checked, the others not.
    void showSelectedScene();
    void createTrayIcon();
    // Sets the output's level for where the auto-off countdown stands.
    void updateAutoOffFade();
    void Terminate();
    void armTimer1(const std::shared_ptr<WorkerRun>& run, unsigned pauseId, int seconds);
    void disarmTimer1(const std::shared_ptr<WorkerRun>& run);

    TimerPause Timer1Pause;
    // The worker's requests to the main thread (Timer1 arm and disarm).
    QueuedCalls* workerCalls_ = nullptr;
    std::unique_ptr<AutoOffFade> autoOffFade_;
};
