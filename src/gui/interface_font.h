#pragma once

#include <QFont>
#include <QString>

namespace quillmark {

// "Arial" where it is installed, else the metric-compatible "Liberation Sans".
QString interfaceFontFamily();

// The interface font at a pixel height.
QFont interfaceFont(int pixelSize, bool bold = false);

}  // namespace quillmark
