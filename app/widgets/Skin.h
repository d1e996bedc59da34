// Access to the skin images built from app/forms/art, and the program's fonts.
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

namespace skin {

// The image of that name ("back", "btn up", "TrackBar", ...), at 2x on
// high-density screens. A null pixmap if there is no such image.
QPixmap image(const QString& name);

// Frame `index` of a strip of equally wide frames ("Check", "Radio").
QPixmap frame(const QString& strip, int index, int frameWidth);

// Draws `face` into `target`, stretching its middle and keeping `margin`
// pixels of its border unscaled, so one face serves buttons of any size.
void drawStretched(QPainter& painter, const QRect& target, const QPixmap& face, int margin);

// The program's icon in its sizes, 16 to 256 pixels, each read when first drawn.
QIcon programIcon();

// Liberation Sans stands in for both Arial (metric-compatible) and MS Sans Serif.
QFont font(int pixelSize, bool bold = false);

}  // namespace skin
