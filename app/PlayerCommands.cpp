#include "app/PlayerCommands.h"

#include <QList>

#include <charconv>

#include "player/SceneCatalogue.h"

namespace {

constexpr std::string_view RequestWord = "commands";
// Far longer than the longest request encode() makes.
constexpr qsizetype MaxRequestLength = 128;

// A whole number in lo..hi written as encode() writes it: digits only, no
// sign, no leading zero.
std::optional<int> number(std::string_view text, int lo, int hi) {
    if (text.empty() || text.size() > 3 || text.front() == '0') {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> onOff(std::string_view text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

QByteArray onOffText(bool on) {
    return on ? QByteArrayLiteral("on") : QByteArrayLiteral("off");
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Takes one word of a request into `c`; false when it is not one, or says
// again what an earlier word said.
bool take(std::string_view word, PlayerCommands& c) {
    const std::size_t equals = word.find('=');
    const std::string_view key = word.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
    const bool hasValue = equals != std::string_view::npos;
    const auto playback = [&](PlayerCommands::Playback p) {
        if (hasValue || c.playback != PlayerCommands::Playback::Keep) {
            return false;
        }
        c.playback = p;
        return true;
    };
    if (key == "scene") {
        const auto scene = number(value, 1, int(SceneCatalogue.size()));
        if (!scene || c.scene != 0) {
            return false;
        }
        c.scene = *scene;
        return true;
    }
    if (key == "timer") {
        const auto minutes = number(value, 1, PlayerCommands::MaxTimerMinutes);
        if (!minutes || c.timerMinutes != 0) {
            return false;
        }
        c.timerMinutes = *minutes;
        return true;
    }
    if (key == "music" || key == "autostart") {
        std::optional<bool>& target = key == "music" ? c.music : c.autostart;
        const auto on = onOff(value);
        if (!on || target) {
            return false;
        }
        target = on;
        return true;
    }
    if (key == "play") {
        return playback(PlayerCommands::Playback::Play);
    }
    if (key == "stop") {
        return playback(PlayerCommands::Playback::Stop);
    }
    if (key == "toggle") {
        return playback(PlayerCommands::Playback::Toggle);
    }
    if (key == "quit" && !hasValue && !c.quit) {
        c.quit = true;
        return true;
    }
    return false;
}

}  // namespace

bool PlayerCommands::empty() const {
    return *this == PlayerCommands{};
}

QByteArray PlayerCommands::encode() const {
    QByteArray line(RequestWord.data(), qsizetype(RequestWord.size()));
    if (scene != 0) {
        line += " scene=" + QByteArray::number(scene);
    }
    switch (playback) {
        case Playback::Keep:
            break;
        case Playback::Play:
            line += " play";
            break;
        case Playback::Stop:
            line += " stop";
            break;
        case Playback::Toggle:
            line += " toggle";
            break;
    }
    if (timerMinutes != 0) {
        line += " timer=" + QByteArray::number(timerMinutes);
    }
    if (music) {
        line += " music=" + onOffText(*music);
    }
    if (autostart) {
        line += " autostart=" + onOffText(*autostart);
    }
    if (quit) {
        line += " quit";
    }
    return line;
}

std::optional<PlayerCommands> PlayerCommands::decode(const QByteArray& line) {
    if (line.size() > MaxRequestLength) {
        return std::nullopt;
    }
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 2 || words.front() != QByteArray(RequestWord.data())) {
        return std::nullopt;
    }
    PlayerCommands c;
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (!take(std::string_view(words[i].constData(), std::size_t(words[i].size())), c)) {
            return std::nullopt;
        }
    }
    return c;
}

int sceneNamed(std::string_view text) {
    if (const auto n = number(text, 1, int(SceneCatalogue.size()))) {
        return *n;
    }
    for (std::size_t i = 0; i < SceneCatalogue.size(); ++i) {
        if (equalIgnoringCase(text, SceneCatalogue[i].title)) {
            return int(i) + 1;
        }
    }
    return 0;
}
