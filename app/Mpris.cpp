#include "app/Mpris.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

#include "app/MprisAdaptors.h"

Mpris::Mpris(MprisHooks hooks, QObject* owner)
    : QObject(owner), hooks_(std::move(hooks)), bus_(QString()) {
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
}

Mpris::~Mpris() {
    if (registered_) {
        bus_.unregisterObject(ObjectPath);
        bus_.unregisterService(ServiceName);
    }
}

bool Mpris::registerOn(QDBusConnection bus) {
    if (registered_ || !bus.isConnected())
        return false;
    if (!bus.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    if (!bus.registerService(ServiceName)) {
        bus.unregisterObject(ObjectPath);
        return false;
    }
    bus_ = bus;
    registered_ = true;
    sentStatus_ = playbackStatus();
    sentMetadata_ = metadata();
    return true;
}

QString Mpris::playbackStatus() const {
    return hooks_.playing && hooks_.playing() ? QStringLiteral("Playing")
                                              : QStringLiteral("Stopped");
}

QVariantMap Mpris::metadata() const {
    const int scene = hooks_.scene ? hooks_.scene() : 0;
    QVariantMap m;
    m.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/verdanel/scene/%1").arg(scene))));
    m.insert(QStringLiteral("xesam:title"), hooks_.title ? hooks_.title() : QString());
    if (const QString left = hooks_.timeLeft ? hooks_.timeLeft() : QString(); !left.isEmpty())
        m.insert(QStringLiteral("xesam:artist"), QStringList{left});
    if (!hooks_.artUrl.isEmpty())
        m.insert(QStringLiteral("mpris:artUrl"), hooks_.artUrl);
    return m;
}

void Mpris::step(int delta) {
    if (!hooks_.select || !hooks_.scene)
        return;
    const int scene = hooks_.scene();
    hooks_.select((scene - 1 + delta + 8) % 8 + 1);
}

void Mpris::refresh() {
    if (!registered_)
        return;
    QVariantMap changed;
    const QString status = playbackStatus();
    if (status != sentStatus_) {
        sentStatus_ = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    const QVariantMap meta = metadata();
    if (meta != sentMetadata_) {
        sentMetadata_ = meta;
        changed.insert(QStringLiteral("Metadata"), meta);
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    bus_.send(signal);
}
