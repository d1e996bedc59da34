#include "TForm1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>

#include "SingleInstance.h"
#include "TrayIcon.h"
#include "widgets/TrayMenu.h"

#include "AudioOutput.h"
#include "AutoOffFade.h"
#include "ErrorReport.h"
#include "MediaPlayer.h"
#include "SSVolumeController.h"
#include "WaveMixer.h"

TForm1::TForm1(QString programDir, QWidget* parent)
    : QWidget(parent),
      LMDIniCtrl1(QString()),
      ProgramDir(std::move(programDir)),
      InstallDir(ProgramDir) {
    setupUi(this);
    setFixedSize(size());
    setUpWindow();

    // The guard comes first: a second copy ends here, before it sets the
    // system volume, reads the settings, shows a tray icon or plays a sound.
    abfOneInstance1 = new TabfOneInstance(this);
    abfOneInstance1->setMessage(QStringLiteral("Program already running !"));
    abfOneInstance1->setShowMessage(true);
    if (!abfOneInstance1->Loaded()) {
        Terminated = true;
        return;
    }

    AutoOffChoices = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        AutoOffChoices->addButton(r);
    }

    // The non-visual components, in the order the form description lists them,
    // with their stored settings. The layers' writes only store their values
    // while no mixer is attached.
    WaveMixer1 = new TWaveMixer(this);
    for (TSoundBuffer** layer : {&SoundBuffer1, &SoundBuffer2, &SoundBuffer3, &SoundBuffer4}) {
        *layer = new TSoundBuffer(this);
        (*layer)->setVolume(0);
        (*layer)->setPanning(0);
        (*layer)->setPosition(0);
        (*layer)->setMuteOnDeactivate(false);
        (*layer)->setSynchronous(false);
        (*layer)->setWaveMixer(WaveMixer1);
    }
    ssVolumeController1 = new TssVolumeController(this);
    ssVolumeController1->loaded();
    MediaPlayer1 = new TMediaPlayer(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // It measures the scheduler's pauses, which must not end early: a coarse
    // timer may fire 5 % ahead.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    workerCalls_ = new QueuedCalls(this);
    abfThreadComponent1 = new ThreadComponent(this);
    abfThreadComponent1->setOnExecute(
        [this](const std::shared_ptr<WorkerRun>& run) { abfThreadComponent1Execute(run); });
    createTrayIcon();
    // The description has been read: the mixer makes its device object.
    WaveMixer1->Loaded();
    autoOffFade_ = std::make_unique<AutoOffFade>(AudioOutput::instance().mixer());

    // Message timers exist enabled from the form's creation.
    Timer1->start();
    Timer2->start();

    connectHandlers();
    setUpKeysAndNames();
    runHandler([this] { FormCreate(); });
}

TForm1::~TForm1() {
    // The worker must not outlive the layers it plays nor the state it reads.
    delete abfThreadComponent1;
}

void TForm1::connectHandlers() {
    const auto click = [this](QAbstractButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handled(this, handler));
    };
    click(Button1, &TForm1::Button1Click);
    click(Button2, &TForm1::Button2Click);
    click(Button3, &TForm1::Button3Click);
    click(Button4, &TForm1::Button4Click);
    click(Button5, &TForm1::Button5Click);
    click(Button6, &TForm1::Button6Click);
    click(Button7, &TForm1::Button7Click);
    click(Button8, &TForm1::Button8Click);
    click(Button9, &TForm1::Button9Click);
    click(Button10, &TForm1::Button10Click);
    click(Button11, &TForm1::Button11Click);
    click(LMDMMButton1, &TForm1::LMDMMButton1Click);
    click(LMDMMButton2, &TForm1::LMDMMButton1Click);
    click(HelpButton, &TForm1::HelpButtonClick);
    click(MinButton, &TForm1::MinButtonClick);
    click(CloseButton, &TForm1::CloseButtonClick);
    // Only a user's click runs the auto-off switch; setting it in code does not.
    click(CheckBox1, &TForm1::CheckBox1Click);

    // Change events: raised by every change of state, also in code.
    connect(CheckBox2, &QCheckBox::toggled, this, handled(this, &TForm1::CheckBox2Change));
    connect(CheckBox4, &QCheckBox::toggled, this, handled(this, &TForm1::CheckBox4Change));
    connect(CheckBox5, &QCheckBox::toggled, this, handled(this, &TForm1::CheckBox5Change));
    connect(PathEdit, &QLineEdit::textChanged, this, handled(this, &TForm1::PathEditChange));
    connect(TrackBar1, &QSlider::valueChanged, this, handled(this, &TForm1::TrackBar1Change));

    // A radio button's handler runs when it becomes checked; unchecking runs none.
    const auto choice = [this](QRadioButton* button, void (TForm1::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) {
                runHandler([this, handler] { (this->*handler)(); });
            }
        });
    };
    choice(RadioButton1, &TForm1::RadioButton1Click);
    choice(RadioButton2, &TForm1::RadioButton2Click);
    choice(RadioButton3, &TForm1::RadioButton3Click);
    choice(RadioButton4, &TForm1::RadioButton4Click);

    connect(MediaPlayer1, &TMediaPlayer::notified, this,
            handled(this, &TForm1::MediaPlayer1Notify));
    connect(Timer1, &QTimer::timeout, this, handled(this, &TForm1::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, handled(this, &TForm1::Timer2Timer));

    connect(Show1, &QAction::triggered, this, handled(this, &TForm1::Show1Click));
    connect(Start, &QAction::triggered, this, handled(this, &TForm1::StartClick));
    connect(Stop, &QAction::triggered, this, handled(this, &TForm1::StopClick));
    connect(MusicOn, &QAction::triggered, this, handled(this, &TForm1::MusicOnClick));
    connect(MusicOff1, &QAction::triggered, this, handled(this, &TForm1::MusicOff1Click));
    connect(Close, &QAction::triggered, this, handled(this, &TForm1::CloseClick));
    connect(abfTrayIcon1, &TabfTrayIcon::dblClick, this,
            handled(this, &TForm1::abfTrayIcon1DblClick));
    connect(abfOneInstance1, &TabfOneInstance::comeForwardRequested, this, &TForm1::comeForward);
}

void TForm1::Terminate() {
    Terminated = true;
    QCoreApplication::exit(0);
}

// Every way of closing the window goes through CloseProg, so that the settings
// are written and the system volume is given back.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!Terminated) {
        runHandler([this] { CloseProg(); });
    }
    if (Terminated) {
        event->accept();
    } else {
        event->ignore();
    }
}
