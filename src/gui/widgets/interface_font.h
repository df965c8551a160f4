#pragma once

#include <QFont>
#include <QString>

namespace quillmark {

// "Arial", which falls back on the metric-compatible "Liberation Sans" where Arial is missing.
QString interfaceFontFamily();

// The interface font at a pixel height.
QFont interfaceFont(int pixelSize, bool bold = false);

// "Arial Narrow" (falling back on "Liberation Sans Narrow") at a pixel height: the about box's.
QFont narrowInterfaceFont(int pixelSize, bool bold = false);

}  // namespace quillmark
