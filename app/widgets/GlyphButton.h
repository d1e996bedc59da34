// Painting shared by the skinned check box and radio button: a 13-pixel glyph
// from a strip of six frames (unchecked / checked, each normal, mouse-over and
// disabled) and the caption beside it.
#pragma once

#include <QSize>
#include <QString>

class QAbstractButton;
class QPainter;

namespace skin {

inline constexpr int kGlyphSize = 13;

void paintGlyphButton(QAbstractButton& button, const QString& strip);
int glyphFrameIndex(const QAbstractButton& button);
QSize glyphButtonSizeHint(const QAbstractButton& button);

}  // namespace skin
