#include "app/MprisAdaptors.h"

#include <QDBusObjectPath>

#include "app/Mpris.h"

namespace {

void call(const std::function<void()>& f) {
    if (f)
        f();
}

}  // namespace

MprisRootAdaptor::MprisRootAdaptor(Mpris* mpris) : QDBusAbstractAdaptor(mpris), mpris_(mpris) {}

void MprisRootAdaptor::Raise() {
    call(mpris_->hooks().raise);
}

void MprisRootAdaptor::Quit() {
    call(mpris_->hooks().quit);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(Mpris* mpris) : QDBusAbstractAdaptor(mpris), mpris_(mpris) {}

QString MprisPlayerAdaptor::PlaybackStatus() const {
    return mpris_->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::Metadata() const {
    return mpris_->metadata();
}

// Each control acts through the player and then reports what came of it.
void MprisPlayerAdaptor::Next() {
    mpris_->step(1);
    mpris_->refresh();
}

void MprisPlayerAdaptor::Previous() {
    mpris_->step(-1);
    mpris_->refresh();
}

void MprisPlayerAdaptor::Pause() {
    Stop();
}

void MprisPlayerAdaptor::PlayPause() {
    if (mpris_->hooks().playing && mpris_->hooks().playing())
        Stop();
    else
        Play();
}

void MprisPlayerAdaptor::Stop() {
    call(mpris_->hooks().stop);
    mpris_->refresh();
}

void MprisPlayerAdaptor::Play() {
    call(mpris_->hooks().play);
    mpris_->refresh();
}

void MprisPlayerAdaptor::Seek(qlonglong) {}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath&, qlonglong) {}

void MprisPlayerAdaptor::OpenUri(const QString&) {}
