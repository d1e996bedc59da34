// The main page's controls: each hands the user's action to the player core.
#include "PlayerCore.h"
#include "TForm1.h"

void TForm1::Button1Click() {
    Player->Button1Click();
}

// The scene buttons select their scene unless it is the current one.
void TForm1::Button2Click() {
    if (Player->CurrentScene != 1) {
        SelectSound(1);
    }
}

void TForm1::Button3Click() {
    if (Player->CurrentScene != 2) {
        SelectSound(2);
    }
}

void TForm1::Button4Click() {
    if (Player->CurrentScene != 3) {
        SelectSound(3);
    }
}

void TForm1::Button5Click() {
    if (Player->CurrentScene != 4) {
        SelectSound(4);
    }
}

void TForm1::Button6Click() {
    if (Player->CurrentScene != 5) {
        SelectSound(5);
    }
}

void TForm1::Button7Click() {
    if (Player->CurrentScene != 6) {
        SelectSound(6);
    }
}

void TForm1::Button8Click() {
    if (Player->CurrentScene != 7) {
        SelectSound(7);
    }
}

void TForm1::Button9Click() {
    if (Player->CurrentScene != 8) {
        SelectSound(8);
    }
}

void TForm1::TrackBar1Change() {
    Player->TrackBar1Change(TrackBar1->value());
}

void TForm1::CheckBox1Click() {
    Player->CheckBox1Click(CheckBox1->isChecked());
}

void TForm1::RadioButton1Click() {
    Player->chooseAutoOff(1);
}

void TForm1::RadioButton2Click() {
    Player->chooseAutoOff(2);
}

void TForm1::RadioButton3Click() {
    Player->chooseAutoOff(3);
}

void TForm1::RadioButton4Click() {
    Player->chooseAutoOff(4);
}

void TForm1::CheckBox2Change() {
    Player->setMusicOn(CheckBox2->isChecked());
}

void TForm1::CheckBox3Change() {
    Player->setAutoPlay(CheckBox3->isChecked());
}

void TForm1::CheckBox4Change() {
    Player->setDefaultMusic(CheckBox4->isChecked());
}

void TForm1::CheckBox5Change() {
    Player->setCustomMusic(CheckBox5->isChecked());
}

void TForm1::PathEditChange() {
    Player->setCustomFolder(PathEdit->text());
}
