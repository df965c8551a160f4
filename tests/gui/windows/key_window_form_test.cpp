// The key window's form in either language: its panels laid out and resizable, its dialogs over
// the window they concern, and what a screen reader meets.
#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>

#include "key_window_fixture.h"
#include "keys/key_store.h"

namespace quillmark {
namespace {

using test::KeyWindowTest;

const PublicKeyEntry kAnn{"Ann", "ann@example.org", "0123456789ABCDEF"};
const PublicKeyEntry kBob{"Bob", "bob@example.org", "FEDCBA9876543210"};

void storeEntries(const KeyFiles& files, const std::vector<PublicKeyEntry>& entries) {
    std::filesystem::create_directories(files.folder);
    saveKeyFile(files.store, storeText(entries));
}

// The named controls of panel (the table's own parts left out).
std::vector<QWidget*> controlsOf(QWidget* panel) {
    std::vector<QWidget*> controls;
    for (QWidget* control : panel->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) &&
            control->isVisibleTo(panel)) {
            controls.push_back(control);
        }
    }
    return controls;
}

// Each control of panel lies inside its parent, clear of its siblings, and is as wide as its
// text needs (a caption of either language is never cut).
void expectLaidOut(QWidget* panel) {
    const std::vector<QWidget*> controls = controlsOf(panel);
    ASSERT_FALSE(controls.empty());
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
            << control->geometry().x() << "," << control->geometry().y() << " " << control->width()
            << "x" << control->height();
        const bool hasText = qobject_cast<QAbstractButton*>(control) != nullptr ||
                             qobject_cast<QLabel*>(control) != nullptr;
        EXPECT_GE(control->width(),
                  (hasText ? control->sizeHint() : control->minimumSizeHint()).width());
        for (QWidget* other : controls) {
            if (other != control && other->parentWidget() == control->parentWidget()) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << "overlaps " << other->objectName().toStdString();
            }
        }
    }
}

TEST_F(KeyWindowTest, PanelsFitTheirTextsInEitherLanguageAndGrowWithTheWindow) {
    storeEntries(files, {kAnn});
    const struct {
        void (KeyWindow::*open)();
        QFrame* KeyWindow::*panel;
        QWidget* (*grows)(const KeyWindow&);  // takes the width the window gains
        bool growsDown;                       // and its height
    } panels[] = {
        {&KeyWindow::showKeyList, &KeyWindow::listPanel,
         [](const KeyWindow& w) -> QWidget* { return w.keysTable; }, true},
        {&KeyWindow::showKeyCreation, &KeyWindow::creationPanel,
         [](const KeyWindow& w) -> QWidget* { return w.nameEdit; }, false},
    };
    for (const Language language : {Language::English, Language::French}) {
        window->setLanguage(language);
        for (const auto& p : panels) {
            QFrame* panel = window.get()->*p.panel;
            SCOPED_TRACE(panel->objectName().toStdString());
            (window.get()->*p.open)();
            // It opens at its form's size, the smallest it can take.
            EXPECT_EQ(window->size(), window->minimumSize());
            EXPECT_GE(window->width(), 457);
            EXPECT_GE(window->height(), 337);
            expectLaidOut(panel);

            QWidget* grows = p.grows(*window);
            const QSize before = grows->size();
            const QSize opened = window->size();
            window->resize(opened + QSize(200, 150));
            QCoreApplication::processEvents();
            EXPECT_EQ(grows->width(), before.width() + 200);
            EXPECT_EQ(grows->height(), before.height() + (p.growsDown ? 150 : 0));
            expectLaidOut(panel);

            // A size the user gave stays when the window opens again on the same panel.
            window->close();
            (window.get()->*p.open)();
            EXPECT_EQ(window->size(), opened + QSize(200, 150));
            window->resize(100, 100);
            EXPECT_EQ(window->size(), opened);
            window->close();
        }

        test::answerPrompt(*window, QStringLiteral("secret1"), test::PromptAnswer::ClickCancel,
                           [this] {
                               EXPECT_EQ(window->size(), window->promptPanel->size());
                               expectLaidOut(window->promptPanel);
                           });
        window->askPassPhrase();
    }
}

// Once the next modal message box is on screen, runs check on it, then presses key.
void answerMessageBox(std::function<void(QMessageBox&)> check, Qt::Key key = Qt::Key_Return) {
    QTimer::singleShot(0, [check = std::move(check), key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box is shown";
            return;
        }
        check(*box);
        QTest::keyClick(box, key);
    });
}

void expectOver(const QMessageBox& box, const QWidget& window) {
    EXPECT_EQ(box.parentWidget(), &window);
    const QPoint offCentre = box.frameGeometry().center() - window.frameGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    // Room for the title and a title bar's icon and buttons.
    EXPECT_GE(box.width(), box.fontMetrics().horizontalAdvance(box.windowTitle()) + 100);
}

TEST_F(KeyWindowTest, DialogsSitOverTheWindowTheyConcernAndShowTheirWholeTitle) {
    QWidget main;
    main.setGeometry(300, 200, 600, 400);
    main.show();
    // The window as the program makes it: its own dialogs, over the main window.
    KeyWindow keys(files, nullptr, nullptr, nullptr, &main);
    storeEntries(files, {kAnn, kBob});

    // Export runs from the main window's menu, the key window hidden: its box sits over the
    // main window.
    bool shown = false;
    answerMessageBox([&](QMessageBox& box) {
        shown = true;
        EXPECT_EQ(box.text(), QStringLiteral("You have no key created"));
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        expectOver(box, main);
    });
    keys.exportPublicKey();
    EXPECT_TRUE(shown);

    // Over the key window while it is shown; a question's default answer is No.
    keys.showKeyList();
    keys.keysTable->selectRow(1);
    shown = false;
    answerMessageBox([&](QMessageBox& box) {
        shown = true;
        EXPECT_TRUE(box.text().startsWith(QStringLiteral("Delete the public key of Bob")));
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        expectOver(box, keys);
    });
    QTest::mouseClick(keys.deleteButton, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(loadKeyStore(files.store), (std::vector{kAnn, kBob}));
}

QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    return QAccessible::queryAccessibleInterface(widget)->text(kind);
}

TEST_F(KeyWindowTest, AScreenReaderMeetsOneRowPerKeyAndNamedFieldsInEitherLanguage) {
    window->showKeyList();
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(window->keysTable)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 0) << "an empty store shows no row";
    storeEntries(files, {kAnn, kBob});
    window->showKeyList();
    EXPECT_EQ(window->keysTable->rowCount(), 2);
    EXPECT_EQ(table->rowCount(), 2);

    const struct {
        Language language;
        const char* table;
        const char* name;
        const char* email;
        const char* password;
        const char* confirmation;
        const char* prompt;
    } languages[] = {
        {Language::English, "Public keys", "Name", "E-mail adress", "Password",
         "Confirm the password", "Password of your key pair"},
        {Language::French, "Clefs publiques", "Nom", "Adresse e-mail", "Mot de passe",
         "Confirmez le mot de passe", "Mot de passe de votre paire de clefs"},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.table);
        window->setLanguage(l.language);
        const struct {
            QWidget* control;
            const char* name;
        } fields[] = {
            {window->keysTable, l.table},
            {window->nameEdit, l.name},
            {window->emailEdit, l.email},
            {window->passwordEdit, l.password},
            {window->confirmPasswordEdit, l.confirmation},
            {window->promptEdit, l.prompt},
        };
        for (const auto& field : fields) {
            EXPECT_EQ(accessibleText(field.control, QAccessible::Name),
                      QString::fromUtf8(field.name));
        }
        for (QWidget* password : {window->passwordEdit, window->confirmPasswordEdit}) {
            EXPECT_FALSE(accessibleText(password, QAccessible::Description).isEmpty());
        }
    }
}

}  // namespace
}  // namespace quillmark
