#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;

// Shows one of the player's messages modally: titled with the application
// name, no icon, one "OK" button, centred on the screen. The text is shown as
// given (the player's texts begin with a line feed and two spaces).
void showMessage(const QString& text);

// Lets tests take the messages instead of showing them; nullptr restores the dialog.
void setMessageHandler(std::function<void(const QString& text)> handler);

// The dialog that showMessage runs: pale blue, the text in 16-pixel deep blue
// at the top left, an "OK" button below it.
std::unique_ptr<QDialog> makeMessageDialog(const QString& text);
