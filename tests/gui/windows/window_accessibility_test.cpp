// What a screen reader and a keyboard user meet in the main window.
#include <QAccessible>
#include <QApplication>

#include "window_fixture.h"

namespace quillmark {
namespace {

using test::WindowTest;

// Every node of the accessibility tree under root.
void collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& nodes) {
    if (node == nullptr || !node->isValid()) {
        return;
    }
    nodes.push_back(node);
    for (int i = 0; i < node->childCount(); ++i) {
        collect(node->child(i), nodes);
    }
}

QString describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    return QStringLiteral("role %1, object %2")
        .arg(node->role())
        .arg(object ? object->objectName() : QStringLiteral("(none)"));
}

QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    return QAccessible::queryAccessibleInterface(widget)->text(kind);
}

TEST_F(WindowTest, EveryFocusableControlHasANameInBothLanguages) {
    const struct {
        QToolButton* flag;
        const char* password;
        const char* picture;
        const char* hide;
    } languages[] = {
        {window->englishFlagButton, "Password", "Picture", "HIDE"},
        {window->frenchFlagButton, "Mot de passe", "Image", "CACHER"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.password);
        language.flag->click();
        std::vector<QAccessibleInterface*> nodes;
        collect(QAccessible::queryAccessibleInterface(window.get()), nodes);
        int focusable = 0;
        for (QAccessibleInterface* node : nodes) {
            if (node->state().focusable) {
                ++focusable;
                EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty())
                    << describe(node).toStdString();
            }
        }
        EXPECT_GE(focusable, 12);  // the window's fields and buttons at least

        EXPECT_EQ(accessibleText(window->passwordEdit, QAccessible::Name),
                  QString::fromUtf8(language.password));
        EXPECT_EQ(accessibleText(window->pictureNameEdit, QAccessible::Name),
                  QString::fromUtf8(language.picture));
        // Mnemonic marks are not read out.
        EXPECT_EQ(accessibleText(window->hideButton, QAccessible::Name),
                  QString::fromUtf8(language.hide));
        for (QWidget* field : {static_cast<QWidget*>(window->passwordEdit),
                               static_cast<QWidget*>(window->messageEdit)}) {
            EXPECT_FALSE(accessibleText(field, QAccessible::Description).isEmpty());
        }
    }
}

TEST_F(WindowTest, TabWalksTheFormFromTopToBottomAndCtrlTabTypesATab) {
    chooseSymmetric();  // the recipient list is disabled, so Tab passes it by
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->symmetricRadio->setFocus();

    const QStringList expected = {
        QStringLiteral("passwordEdit"),      QStringLiteral("messageEdit"),
        QStringLiteral("pictureNameEdit"),   QStringLiteral("openButton"),
        QStringLiteral("destinationEdit"),   QStringLiteral("hideButton"),
        QStringLiteral("showButton"),        QStringLiteral("frenchFlagButton"),
        QStringLiteral("englishFlagButton"), QStringLiteral("symmetricRadio"),
    };
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (focused == window->messageEdit) {
            QTest::keyClick(focused, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(window->messageEdit->toPlainText(), QStringLiteral("\t"));
            EXPECT_EQ(QApplication::focusWidget(), window->messageEdit);
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, expected);
}

}  // namespace
}  // namespace quillmark
