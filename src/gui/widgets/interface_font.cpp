#include "widgets/interface_font.h"

namespace quillmark {

QString interfaceFontFamily() {
    // Resolved when a font is first used: Arial where it is installed, else the substitute
    // below (asking the font database now would make it list every font at start-up).
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    return QStringLiteral("Arial");
}

namespace {

QFont fontOf(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont interfaceFont(int pixelSize, bool bold) {
    return fontOf(interfaceFontFamily(), pixelSize, bold);
}

QFont narrowInterfaceFont(int pixelSize, bool bold) {
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"),
                              QStringLiteral("Liberation Sans Narrow"));
    return fontOf(QStringLiteral("Arial Narrow"), pixelSize, bold);
}

}  // namespace quillmark
