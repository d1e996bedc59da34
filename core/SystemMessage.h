#pragma once

#include <QString>

#include <functional>

// The plain system message: modal where the application shows it, titled
// with the application name, one OK button. The modules only raise it; the
// application puts up the box (SystemMessageBox.h).
enum class MessageIcon { None, Warning, Error };

void showSystemMessage(const QString& text, MessageIcon icon = MessageIcon::None);

using SystemMessageHandler =
    std::function<void(const QString& title, const QString& text, MessageIcon icon)>;
// Tests capture the messages instead of showing them; nullptr restores the
// application's box.
void setSystemMessageHandler(SystemMessageHandler handler);
// The application's way of showing a message. Without one a message goes to
// the log only (verdanel.player).
void setSystemMessagePresenter(SystemMessageHandler presenter);
