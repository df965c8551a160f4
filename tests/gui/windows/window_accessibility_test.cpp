// What a screen reader and a keyboard user meet in the main window.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>

#include "widgets/hyperlink_label.h"
#include "window_fixture.h"

namespace quillmark {
namespace {

using test::WindowTest;

// Every node of the accessibility tree under root.
void collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& nodes) {
    // Missing or invalid interfaces are skipped with their subtrees, so the checks below never
    // meet a null node.
    if (node == nullptr || !node->isValid()) {
        return;
    }
    nodes.push_back(node);
    // Depth first, each parent before its children, in child index order.
    for (int i = 0; i < node->childCount(); ++i) {
        collect(node->child(i), nodes);
    }
}

// Used only in failure messages, to tell which node lacks a name; a node with no object shows
// "(none)".
QString describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    return QStringLiteral("role %1, object %2")
        .arg(node->role())
        .arg(object ? object->objectName() : QStringLiteral("(none)"));
}

// The widget must have an accessible interface, because the result is used without a null check.
QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    return QAccessible::queryAccessibleInterface(widget)->text(kind);
}

TEST_F(WindowTest, EveryFocusableControlHasANameInBothLanguages) {
    // One row per language: clicking the flag switches to that language, and the strings are the
    // names expected after the switch. They are read as UTF-8 because of accented text such as the
    // French flag's name.
    const struct {
        QToolButton* flag;
        const char* password;
        const char* picture;
        const char* hide;
        const char* frenchFlag;
        const char* link;
    } languages[] = {
        {window->englishFlagButton, "Password", "Picture", "HIDE", "French", "Website"},
        {window->frenchFlagButton, "Mot de passe", "Image", "CACHER", "Français", "Site web"},
    };
    for (const auto& language : languages) {
        // Tags each failure with the language under check.
        SCOPED_TRACE(language.password);
        language.flag->click();
        std::vector<QAccessibleInterface*> nodes;
        // The tree is collected again after each switch, since the names change with the language.
        collect(QAccessible::queryAccessibleInterface(window.get()), nodes);
        int focusable = 0;
        for (QAccessibleInterface* node : nodes) {
            if (node->state().focusable) {
                ++focusable;
                // A name made only of spaces counts as missing.
                EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty())
                    << describe(node).toStdString();
            }
        }
        // A floor, not an exact count, so adding focusable controls does not break the test.
        EXPECT_GE(focusable, 12);  // the window's fields and buttons at least

        EXPECT_EQ(accessibleText(window->passwordEdit, QAccessible::Name),
                  QString::fromUtf8(language.password));
        EXPECT_EQ(accessibleText(window->pictureNameEdit, QAccessible::Name),
                  QString::fromUtf8(language.picture));
        // Mnemonic marks are not read out.
        EXPECT_EQ(accessibleText(window->hideButton, QAccessible::Name),
                  QString::fromUtf8(language.hide));
        EXPECT_EQ(accessibleText(window->frenchFlagButton, QAccessible::Name),
                  QString::fromUtf8(language.frenchFlag));
        EXPECT_EQ(accessibleText(window->websiteLink, QAccessible::Name),
                  QString::fromUtf8(language.link));
        // Beyond a name, these five controls must also carry a description in each language.
        for (QWidget* field : {static_cast<QWidget*>(window->passwordEdit),
                               static_cast<QWidget*>(window->messageEdit),
                               static_cast<QWidget*>(window->websiteLink),
                               static_cast<QWidget*>(window->frenchFlagButton),
                               static_cast<QWidget*>(window->englishFlagButton)}) {
            EXPECT_FALSE(accessibleText(field, QAccessible::Description).isEmpty());
        }
    }
}

// What a widget paints, offscreen.
QImage painted(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    widget->render(&image);
    return image;
}

// With the default stored mode, the keyboard focus starts on the asymmetric radio button.
TEST_F(WindowTest, TheKeyboardStartsOnTheModeAndTheSmallControlsShowTheirFocus) {
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window->asymmetricRadio);
    // Cipher type 2 is stored before a second window is made; that window starts in symmetric mode
    // and its focus starts on the symmetric radio, so the first focus follows the stored mode.
    storeSetting("Type of Cipher", 2);
    auto symmetric = makeWindow();
    symmetric->show();
    QApplication::setActiveWindow(symmetric.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(symmetric.get()));
    EXPECT_EQ(QApplication::focusWidget(), symmetric->symmetricRadio);

    // The flags and the link look different with the focus; Enter on the link opens the site.
    for (QWidget* control : {static_cast<QWidget*>(symmetric->frenchFlagButton),
                             static_cast<QWidget*>(symmetric->websiteLink)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const QImage unfocused = painted(control);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        // A drawing with Tab focus must differ from the one without it; a control that drew no
        // focus mark would compare equal.
        EXPECT_NE(painted(control), unfocused);
    }
    QTest::keyClick(symmetric->websiteLink, Qt::Key_Return);
    // The fixture's opener records the request instead of opening a browser, so one entry means
    // one opening.
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(WindowTest, ALongPictureNameShowsTheWholePathAsItsTip) {
    const QString path = home.path(QStringLiteral("a picture with a rather long name.jpg"));
    writePicture(path);
    open(path);
    // The tip holds the full path with native separators; clearAll empties the tip along with the
    // rest.
    EXPECT_EQ(window->pictureNameEdit->toolTip(), QDir::toNativeSeparators(path));
    window->clearAll();
    EXPECT_TRUE(window->pictureNameEdit->toolTip().isEmpty());
}

TEST_F(WindowTest, TabWalksTheFormFromTopToBottomAndCtrlTabTypesATab) {
    chooseSymmetric();  // the recipient list is disabled, so Tab passes it by
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Focus starts on the symmetric radio, so the first Tab lands on the password field.
    window->symmetricRadio->setFocus();

    // The list ends on symmetricRadio, where the walk began, so the Tab order has to go round the
    // whole form exactly once.
    const QStringList expected = {
        QStringLiteral("passwordEdit"),     QStringLiteral("messageEdit"),
        QStringLiteral("pictureNameEdit"),  QStringLiteral("openButton"),
        QStringLiteral("destinationEdit"),  QStringLiteral("hideButton"),
        QStringLiteral("showButton"),       QStringLiteral("websiteLink"),
        QStringLiteral("frenchFlagButton"), QStringLiteral("englishFlagButton"),
        QStringLiteral("symmetricRadio"),
    };
    QStringList visited;
    // One plain Tab per expected entry, each recording the widget it reaches.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // In the message field, Ctrl+Tab must insert a tab character and keep the focus; the field
        // is empty then, so its text becomes exactly one tab before the plain Tab below leaves it.
        if (focused == window->messageEdit) {
            QTest::keyClick(focused, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(window->messageEdit->toPlainText(), QStringLiteral("\t"));
            EXPECT_EQ(QApplication::focusWidget(), window->messageEdit);
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName());
    }
    // The whole order is compared at once, so a failure shows the full sequence visited.
    EXPECT_EQ(visited, expected);
}

}  // namespace
}  // namespace quillmark
