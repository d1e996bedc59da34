#include "app/TForm1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QSignalBlocker>

#include <cstdio>

#include "app/AccessibleControls.h"
#include "app/MessageBox.h"
#include "app/TrayIcon.h"
#include "app/widgets/TrayMenu.h"
#include "core/ErrorReport.h"
#include "player/PlayerCore.h"

TForm1::TForm1(PlayerCore& core, QWidget* parent) : QWidget(parent), Player(&core) {
    // Before the controls exist, so that a screen reader never meets them without it.
    installAccessibleControls();
    setupUi(this);
    setFixedSize(size());
    setUpWindow(core.installDir());

    AutoOffChoices = new QButtonGroup(this);
    AutoOffChoices->setObjectName(QStringLiteral("AutoOffChoices"));
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        AutoOffChoices->addButton(r);
    }
    createTrayIcon();
    connectCore();
    connectHandlers();
    setUpKeysAndNames();
    Button11->setText(tr("About"));
    runHandler([this] { Player->startUp(PlayerCore::SceneSounds::WhenShown); });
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
    connect(CheckBox3, &QCheckBox::toggled, this, handled(this, &TForm1::CheckBox3Change));
    connect(CheckBox4, &QCheckBox::toggled, this, handled(this, &TForm1::CheckBox4Change));
    connect(CheckBox5, &QCheckBox::toggled, this, handled(this, &TForm1::CheckBox5Change));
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

    connect(Show1, &QAction::triggered, this, handled(this, &TForm1::Show1Click));
    connect(Start, &QAction::triggered, this, handled(this, &TForm1::StartClick));
    connect(Stop, &QAction::triggered, this, handled(this, &TForm1::StopClick));
    connect(MusicOn, &QAction::triggered, this, handled(this, &TForm1::MusicOnClick));
    connect(MusicOff1, &QAction::triggered, this, handled(this, &TForm1::MusicOff1Click));
    connect(Close, &QAction::triggered, this, handled(this, &TForm1::CloseClick));
    connect(StartAtLogin, &QAction::triggered, this,
            [this](bool on) { runHandler([this, on] { StartAtLoginClick(on); }); });
    connect(abfTrayIcon1, &TabfTrayIcon::dblClick, this,
            handled(this, &TForm1::abfTrayIcon1DblClick));
}

// What the core changes, the window shows; set in code, the controls run no
// handler of their own.
void TForm1::connectCore() {
    connect(Player, &PlayerCore::playingChanged, this,
            [this](bool playing) { Button1->setText(playing ? tr("Stop") : tr("Start")); });
    connect(Player, &PlayerCore::sceneChanged, this, [this](int, const QString& title) {
        LMDLabelFill1->setText(title);
        showSelectedScene();
        showTrayHint();
    });
    connect(Player, &PlayerCore::autoOffChanged, this, &TForm1::showTrayHint);
    connect(Player, &PlayerCore::volumeChanged, this, [this](int volume) {
        const QSignalBlocker blocker(TrackBar1);
        TrackBar1->setValue(volume);
    });
    connect(Player, &PlayerCore::musicOnChanged, this, [this](bool on) {
        const QSignalBlocker blocker(CheckBox2);
        CheckBox2->setChecked(on);
    });
    connect(Player, &PlayerCore::optionsChanged, this, &TForm1::showOptions);
    connect(Player, &PlayerCore::playlistChanged, this,
            [this](int size) { Label17->setText(QString::number(size)); });
    connect(Player, &PlayerCore::message, this, [](const QString& text) { showMessage(text); });
    connect(Player, &PlayerCore::minimizeRequested, this, &TForm1::MinimizeApplication);
}

void TForm1::showOptions() {
    const auto set = [](QAbstractButton* box, bool checked) {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    };
    set(CheckBox1, Player->autoOffOn());
    set(CheckBox3, Player->autoPlay());
    set(CheckBox4, Player->defaultMusic());
    set(CheckBox5, Player->customMusic());
    if (PathEdit && PathEdit->text() != Player->customFolder()) {
        const QSignalBlocker blocker(PathEdit);
        PathEdit->setText(Player->customFolder());
    }
    // An exclusive group keeps one button checked; unchecking all needs it lifted.
    AutoOffChoices->setExclusive(false);
    QRadioButton* const choices[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i) {
        set(choices[i], Player->autoOffChoice() == i + 1);
        choices[i]->setEnabled(Player->autoOffChoicesEnabled());
    }
    AutoOffChoices->setExclusive(true);
}

void TForm1::SelectSound(unsigned scene) {
    Player->selectScene(scene);
}

void TForm1::CloseProg() {
    Player->close();
}

void TForm1::closeUnattended() {
    if (isTerminated()) {
        return;
    }
    const QString failure = Player->closeUnattended();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s: %s; ended without saving the settings\n",
                     qPrintable(QCoreApplication::applicationName()),
                     qPrintable(failure.simplified()));
    }
}

// Every way of closing the window goes through CloseProg, so that the settings
// are written and the system volume is given back.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!isTerminated()) {
        runHandler([this] { CloseProg(); });
    }
    if (isTerminated()) {
        event->accept();
    } else {
        event->ignore();
    }
}
