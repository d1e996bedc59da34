#pragma once

#include <QString>

#include <exception>
#include <utility>

// The one place where an error that ends a handler is reported: its text is
// shown in a system message box with the error icon and the program runs on.
void reportError(const std::exception& error);
void reportErrorText(const QString& text);
// The text that reportError shows for `error`.
QString errorText(const std::exception& error);

// Runs a handler and reports what it raises, so that no exception crosses
// the event loop.
template <typename Fn>
void runHandler(Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

// Wraps a handler for connect(): `connect(b, &QPushButton::clicked, this, handled(this, &F::X))`.
template <typename Object, typename Method>
auto handled(Object* object, Method method) {
    return [object, method](auto&&...) { runHandler([&] { (object->*method)(); }); };
}
