#pragma once

#include <QImage>

namespace quillmark {

// True for the EXIF orientations (5 to 8) whose upright picture is the stored one turned a
// quarter: its width is the stored height.
bool orientationSwapsAxes(int orientation);

// The stored picture turned upright, as photo viewers show it: orientation 1 is the picture
// as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top to bottom, 5 its
// transpose, 6 turned a quarter clockwise, 7 its transverse, 8 turned a quarter anticlockwise.
// Other values leave the picture as it is.
QImage orientedImage(const QImage& stored, int orientation);

}  // namespace quillmark
