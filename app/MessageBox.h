#pragma once

#include <QString>

#include <functional>

// Shows one of the player's messages modally: titled with the application
// name, no icon, one "OK" button, centred on the screen. The text is shown as
// given (the player's texts begin with a line feed and two spaces).
void showMessage(const QString& text);

// Lets tests take the messages instead of showing them; nullptr restores the dialog.
void setMessageHandler(std::function<void(const QString& text)> handler);
