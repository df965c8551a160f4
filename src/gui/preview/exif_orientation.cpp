/*
 * Maps EXIF orientation codes to mirrorings and quarter turns of a QImage. In Qt's y-down
 * coordinates, rotate(90) is a clockwise quarter turn, so orientations 5 and 7 mirror that turn
 * and 8 turns 270 degrees.
 */
#include "preview/exif_orientation.h"

#include <QTransform>

namespace quillmark {

bool orientationSwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

QImage orientedImage(const QImage& stored, int orientation) {
    const auto quarterTurn = [&stored] { return stored.transformed(QTransform().rotate(90)); };
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.mirrored(true, true);
    case 4: return stored.mirrored(false, true);
    case 5: return quarterTurn().mirrored(true, false);
    case 6: return quarterTurn();
    case 7: return quarterTurn().mirrored(false, true);
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}

}  // namespace quillmark
