#pragma once

#include <QApplication>

#include <functional>

// The application object. An error that escapes an event handler is reported
// here, once, and the program runs on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `onSignal` on the main thread when the process gets SIGTERM, SIGINT
    // or SIGHUP, so that such an end goes through the orderly close.
    void closeOnSignals(std::function<void()> onSignal);

private:
    std::function<void()> onSignal_;
};
