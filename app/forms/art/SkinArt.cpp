// Draws the window's skin and the program icon. Run at build time:
//   verdanel_skinart <skin-dir> <icon-dir>
// Every skin image is written at 1x (name.png) and 2x (name@2x.png); the icon
// is written at 16, 24, 32, 48 and 256 pixels. The drawing is the source of
// the artwork: change it here, never edit the PNG files.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

#include "IconShape.h"
#include "Palette.h"

namespace {

using Draw = std::function<void(QPainter&)>;

struct Art {
    QString name;
    QSize size;
    Draw draw;
};

QImage render(const QSize& size, int scale, const Draw& draw) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    draw(p);
    return image;
}

QString fileName(const QString& name) {
    return QString(name).replace(' ', '_');
}

// The title strip: a deep water gradient with the program's leaf and name.
void drawStrip(QPainter& p) {
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, art::stripTop);
    g.setColorAt(1, art::deep);
    p.fillRect(QRectF(0, 0, 371, 24), g);
    p.fillRect(QRectF(0, 0, 371, 1), art::stripLight);
    p.fillRect(QRectF(0, 23, 371, 1), art::stripShadow);
    // A faint ripple across the middle of the strip.
    QPainterPath ripple;
    ripple.moveTo(120, 15);
    for (int x = 120; x < 280; x += 20) {
        ripple.cubicTo(x + 5, 12, x + 15, 18, x + 20, 15);
    }
    QColor rippleColour = art::pale;
    rippleColour.setAlpha(40);
    p.setPen(QPen(rippleColour, 1));
    p.drawPath(ripple);
    p.save();
    p.translate(7, 4);
    p.scale(16.0 / 256, 16.0 / 256);
    art::drawLeaf(p);
    p.restore();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(art::pale);
    p.drawText(QRectF(28, 0, 120, 24), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Verdanel"));
}

// The body: pale sky over soft hills of water.
void drawBack(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 322);
    sky.setColorAt(0, art::skyTop);
    sky.setColorAt(0.55, art::pale);
    sky.setColorAt(1, art::skyBottom);
    p.fillRect(QRectF(0, 0, 371, 322), sky);
    const struct {
        double base, amplitude;
        QColor colour;
    } bands[] = {{250, 10, QColor(0xB9, 0xDD, 0xF2, 110)},
                 {275, 8, QColor(0xA8, 0xD3, 0xEC, 120)},
                 {298, 6, QColor(0x96, 0xC8, 0xE4, 130)}};
    for (const auto& band : bands) {
        QPainterPath hill;
        hill.moveTo(0, band.base);
        for (int x = 0; x < 371; x += 93) {
            hill.cubicTo(x + 30, band.base - band.amplitude, x + 62, band.base + band.amplitude,
                         x + 93, band.base);
        }
        hill.lineTo(371, 322);
        hill.lineTo(0, 322);
        hill.closeSubpath();
        p.fillPath(hill, band.colour);
    }
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 150), 1));
    p.drawLine(QPointF(0, 0.5), QPointF(371, 0.5));
}

// Glyph strips: unchecked, checked, each normal / hover / disabled.
constexpr int kGlyph = 13;

void glyphFrame(QPainter& p, int frame, bool round) {
    const bool checked = frame % 2 == 1;
    const int look = frame / 2;  // 0 normal, 1 hover, 2 disabled
    const QRectF box(frame * kGlyph + 0.5, 0.5, kGlyph - 1, kGlyph - 1);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, look == 1 ? art::hoverFill : art::glyphFill);
    const QColor border = look == 2 ? art::disabled : (look == 1 ? art::hoverBorder : art::mid);
    const QColor mark = look == 2 ? art::disabled : art::deep;
    p.setPen(QPen(border, 1));
    p.setBrush(look == 2 ? QBrush(art::disabledFill) : QBrush(fill));
    if (round) {
        p.drawEllipse(box);
    } else {
        p.drawRoundedRect(box, 2, 2);
    }
    if (!checked) {
        return;
    }
    if (round) {
        QRadialGradient dot(box.center() - QPointF(1, 1), 3.5);
        dot.setColorAt(0, look == 2 ? art::disabled : art::mid.lighter(150));
        dot.setColorAt(1, mark);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(box.center(), 3, 3);
    } else {
        const double x = frame * kGlyph;
        QPainterPath tick;
        tick.moveTo(x + 3, 6.5);
        tick.lineTo(x + 5.5, 9);
        tick.lineTo(x + 10, 3.5);
        p.setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

void drawGlyphs(QPainter& p, bool round) {
    for (int frame = 0; frame < 6; ++frame) {
        glyphFrame(p, frame, round);
    }
}

// The slider's thumb: a smooth pebble with a grip.
void drawThumb(QPainter& p) {
    const QRectF body(1.5, 1.5, 23, 18);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, art::thumbTop);
    g.setColorAt(1, art::deep);
    p.setPen(QPen(art::stripShadow, 1));
    p.setBrush(g);
    p.drawRoundedRect(body, 8, 8);
    QColor gloss = Qt::white;
    gloss.setAlpha(70);
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(4, 3, 18, 6), 3, 3);
    p.setPen(QPen(art::pale, 1));
    for (double x : {9.5, 13.0, 16.5}) {
        p.drawLine(QPointF(x, 8), QPointF(x, 15));
    }
}

enum class State { Normal, Over, Down };

// A push-button face; the widgets stretch it keeping its rounded border.
void drawFace(QPainter& p, const QSizeF& size, double radius, State state) {
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    switch (state) {
        case State::Normal:
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, art::faceBottom);
            break;
        case State::Over:
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, art::hoverFill);
            break;
        case State::Down:
            g.setColorAt(0, art::faceBottom.darker(108));
            g.setColorAt(1, art::hoverFill);
            break;
    }
    p.setPen(QPen(state == State::Normal ? art::faceBorder : art::deep, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    if (state != State::Down) {
        QColor gloss = Qt::white;
        gloss.setAlpha(state == State::Over ? 150 : 110);
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawRoundedRect(QRectF(2, 1.5, size.width() - 4, size.height() * 0.42), radius - 1,
                          radius - 1);
    }
    if (state == State::Over) {
        QColor glow = art::hoverBorder;
        glow.setAlpha(120);
        p.setPen(QPen(glow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

enum class TitleGlyph { Help, Min, Close };

void drawTitleButton(QPainter& p, TitleGlyph glyph, State state) {
    const QRectF r(0.5, 0.5, 14, 14);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const bool warm = glyph == TitleGlyph::Close && state != State::Normal;
    const QColor top = warm ? art::closeTop : art::titleButtonTop;
    const QColor bottom = warm ? art::closeBottom : art::titleButtonBottom;
    g.setColorAt(0,
                 state == State::Down ? bottom : (state == State::Over ? top.lighter(120) : top));
    g.setColorAt(1, state == State::Down ? top : bottom);
    p.setPen(QPen(art::stripShadow, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    const double shift = state == State::Down ? 0.5 : 0;
    p.translate(shift, shift);
    p.setPen(QPen(state == State::Normal ? art::pale : QColor(Qt::white), 1.6, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case TitleGlyph::Help: {
            QPainterPath q;
            q.moveTo(5.2, 5.6);
            q.cubicTo(5.2, 3.4, 9.8, 3.4, 9.8, 5.6);
            q.cubicTo(9.8, 7.2, 7.5, 7.2, 7.5, 9.0);
            p.drawPath(q);
            p.drawPoint(QPointF(7.5, 11.3));
            break;
        }
        case TitleGlyph::Min:
            p.drawLine(QPointF(4.5, 10.5), QPointF(10.5, 10.5));
            break;
        case TitleGlyph::Close:
            p.drawLine(QPointF(4.8, 4.8), QPointF(10.2, 10.2));
            p.drawLine(QPointF(10.2, 4.8), QPointF(4.8, 10.2));
            break;
    }
}

QList<Art> skinArt() {
    QList<Art> list{
        {QStringLiteral("skin"), {371, 24}, drawStrip},
        {QStringLiteral("back"), {371, 322}, drawBack},
        {QStringLiteral("TrackBar"), {26, 21}, drawThumb},
        {QStringLiteral("Check"), {6 * kGlyph, kGlyph}, [](QPainter& p) { drawGlyphs(p, false); }},
        {QStringLiteral("Radio"), {6 * kGlyph, kGlyph}, [](QPainter& p) { drawGlyphs(p, true); }},
    };
    const struct {
        const char* word;
        TitleGlyph glyph;
    } titles[] = {
        {"help", TitleGlyph::Help}, {"min", TitleGlyph::Min}, {"close", TitleGlyph::Close}};
    const State states[] = {State::Normal, State::Over, State::Down};
    for (const auto& t : titles) {
        for (int i = 0; i < 3; ++i) {
            list.append({QStringLiteral("btn %1 %2").arg(QLatin1String(t.word)).arg(i + 1),
                         {15, 15},
                         [glyph = t.glyph, state = states[i]](QPainter& p) {
                             drawTitleButton(p, glyph, state);
                         }});
        }
    }
    for (int i = 0; i < 3; ++i) {
        list.append(
            {QStringLiteral("btn start %1").arg(i + 1), {85, 45}, [state = states[i]](QPainter& p) {
                 drawFace(p, {85, 45}, 10, state);
             }});
    }
    const char* faceNames[] = {"btn up", "btn over", "btn down"};
    for (int i = 0; i < 3; ++i) {
        list.append({QLatin1String(faceNames[i]), {91, 25}, [state = states[i]](QPainter& p) {
                         drawFace(p, {91, 25}, 6, state);
                     }});
    }
    return list;
}

bool save(const QImage& image, const QString& path) {
    if (image.save(path)) {
        return true;
    }
    std::fprintf(stderr, "verdanel_skinart: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: verdanel_skinart <skin-dir> <icon-dir>\n");
        return 2;
    }
    const QDir skinDir(QString::fromLocal8Bit(argv[1]));
    const QDir iconDir(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(skinDir.path()) || !QDir().mkpath(iconDir.path())) {
        std::fprintf(stderr, "verdanel_skinart: cannot create the output folders\n");
        return 1;
    }
    bool ok = true;
    for (const Art& a : skinArt()) {
        for (int scale : {1, 2}) {
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
            ok &= save(render(a.size, scale, a.draw),
                       skinDir.filePath(fileName(a.name) + suffix + QStringLiteral(".png")));
        }
    }
    for (int px : art::iconSizes) {
        const QImage icon = render({px, px}, 1, [px](QPainter& p) {
            p.scale(px / 256.0, px / 256.0);
            art::drawIcon(p);
        });
        ok &= save(icon, iconDir.filePath(QStringLiteral("verdanel-%1.png").arg(px)));
    }
    return ok ? 0 : 1;
}
