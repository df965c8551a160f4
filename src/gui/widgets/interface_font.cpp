#include "widgets/interface_font.h"

namespace quillmark {

QString interfaceFontFamily()
{
    // Resolved when a font is first used: Arial where it is installed, else the substitute
    // below (asking the font database now would make it list every font at start-up).
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    return QStringLiteral("Arial");
}

QFont interfaceFont(int pixelSize, bool bold)
{
    QFont font(interfaceFontFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace quillmark
