/*
 * Chooses the interface font family once and builds fonts of it at a given pixel size and weight.
 */
#include "interface_font.h"

#include <QFontDatabase>

namespace quillmark {

QString interfaceFontFamily()
{
    // The static is set on the first call, and that choice holds for the rest of the run.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Arial"))
        ? QStringLiteral("Arial")
        : QStringLiteral("Liberation Sans");
    return family;
}

QFont interfaceFont(int pixelSize, bool bold)
{
    QFont font(interfaceFontFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace quillmark
