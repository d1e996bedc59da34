// The window for those who use the keyboard or a screen reader: a name for
// every control that has no caption of its own or shares one, the selected
// scene exposed as checked, and keys for help, close and the scenes. Every
// action a screen reader takes on a control is a click (AccessibleControls.h).
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

#include <array>

#include "app/TForm1.h"
#include "core/ErrorReport.h"
#include "player/PlayerCore.h"

namespace {

void name(QWidget* widget, const QString& text, const QString& description = {}) {
    widget->setAccessibleName(text);
    if (!description.isEmpty()) {
        widget->setAccessibleDescription(description);
    }
}

}  // namespace

void TForm1::namePathEdit() {
    name(PathEdit, tr("Location of Custom Music Files"));
    name(PathEdit->browseButton(), tr("Choose the custom music folder"));
    Label15->setBuddy(PathEdit);
}

void TForm1::setUpKeysAndNames() {
    name(HelpButton, tr("Help"), tr("Opens the help document (F1)"));
    name(MinButton, tr("Hide"), tr("Hides the window into the tray"));
    name(CloseButton, tr("Close"), tr("Closes the program (Ctrl+Q)"));
    name(TrackBar1, tr("Volume"), tr("The system volume for this scene"));
    // Its caption draws the slider's ends as "-" and "+".
    name(Label1, tr("Volume"));
    name(CheckBox2, tr("Enable background music"));
    name(CheckBox1, tr("Enable auto-off timer"));
    const std::pair<QRadioButton*, const char*> choices[] = {{RadioButton1, QT_TR_NOOP("15 min")},
                                                             {RadioButton2, QT_TR_NOOP("30 min")},
                                                             {RadioButton3, QT_TR_NOOP("1 hour")},
                                                             {RadioButton4, QT_TR_NOOP("2 hours")}};
    for (const auto& [button, after] : choices) {
        name(button, tr("Auto-off after %1").arg(tr(after)));
    }
    // Captions that begin with spaces for the layout are read without them.
    for (QCheckBox* box : {CheckBox3, CheckBox4, CheckBox5}) {
        name(box, box->text().trimmed());
    }
    // Its name stays the count it shows; the description says what it counts.
    Label17->setAccessibleDescription(tr("Number of Music Files in PlayList"));

    for (int n = 1; n <= 8; ++n) {
        QPushButton* button = sceneButtons()[n - 1];
        // One of eight: a screen reader announces them as radio buttons.
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setAccessibleDescription(tr("Scene %1 (key %1)").arg(n));
        // The digits choose the scenes on the main page only.
        const auto digit = Qt::Key(Qt::Key_0 + n);
        for (const QKeySequence& key :
             {QKeySequence(digit), QKeySequence(QKeyCombination(Qt::KeypadModifier, digit))}) {
            connect(new QShortcut(key, this), &QShortcut::activated, this, [this, button] {
                if (LMDNoteBook1->currentWidget() == LMDNoteBookPage1) {
                    button->click();
                }
            });
        }
    }
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            handled(this, &TForm1::HelpButtonClick));
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            handled(this, &TForm1::CloseProg));
}

std::array<QPushButton*, 8> TForm1::sceneButtons() const {
    return {Button2, Button3, Button4, Button5, Button6, Button7, Button8, Button9};
}

void TForm1::showSelectedScene() {
    for (int n = 1; n <= 8; ++n) {
        sceneButtons()[n - 1]->setChecked(n == Player->currentScene());
    }
}
