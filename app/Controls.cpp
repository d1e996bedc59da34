// The main page's controls: each hands the user's action to the player core.
#include "app/TForm1.h"
#include "player/PlayerCore.h"

void TForm1::Button1Click() {
    Player->toggle();
}

// The scene buttons select their scene unless it is the current one.
void TForm1::sceneButtonClick(unsigned scene) {
    if (Player->currentScene() != static_cast<int>(scene)) {
        SelectSound(scene);
    }
}

void TForm1::Button2Click() {
    sceneButtonClick(1);
}

void TForm1::Button3Click() {
    sceneButtonClick(2);
}

void TForm1::Button4Click() {
    sceneButtonClick(3);
}

void TForm1::Button5Click() {
    sceneButtonClick(4);
}

void TForm1::Button6Click() {
    sceneButtonClick(5);
}

void TForm1::Button7Click() {
    sceneButtonClick(6);
}

void TForm1::Button8Click() {
    sceneButtonClick(7);
}

void TForm1::Button9Click() {
    sceneButtonClick(8);
}

void TForm1::TrackBar1Change() {
    Player->setVolume(TrackBar1->value());
}

void TForm1::CheckBox1Click() {
    Player->setAutoOff(CheckBox1->isChecked());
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
