#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// A control of the window, found as a user-level test finds it: by its object
// name. A control that is missing ends the test with its name.
template <class Control>
Control* control(const QObject& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::logic_error(std::string("the window has no control named ") + name);
    }
    return found;
}
