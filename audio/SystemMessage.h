#pragma once

#include <QString>

#include <functional>

// The plain system message box of the audio units: modal, titled with the
// application name, one OK button.
enum class MessageIcon { None, Warning, Error };

void showSystemMessage(const QString& text, MessageIcon icon = MessageIcon::None);

// Tests capture the messages instead of showing them; nullptr restores the box.
using SystemMessageHandler =
    std::function<void(const QString& title, const QString& text, MessageIcon icon)>;
void setSystemMessageHandler(SystemMessageHandler handler);
