/*
 * Checks that the flag buttons switch every text listed in languageTable across the main, key and
 * about windows, and that Qt's own dialog texts, the status and the counting captions follow. The
 * fixture attaches an about box and a key window to the main window; shown reads an entry's
 * current text from the property its role names or, for file dialogs made only when they run,
 * triggers the dialog and returns the filter it was asked with. snapshot maps each entry to that
 * text, so a switch to French and back can be compared whole.
 */
#include <map>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>

#include "key_window_fixture.h"
#include "texts/messages.h"
#include "window_fixture.h"
#include "windows/about_box.h"
#include "windows/dialog_service.h"
#include "windows/language_table.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// Wraps one text so snapshots compare with the defaulted ==.
struct Shown {
    QString text;
    bool operator==(const Shown&) const = default;
};

class LanguageSwitchTest : public test::WindowTest {
protected:
    void SetUp() override {
        // The base setup builds the main window; attaching afterwards makes the about box and the
        // key window follow its language.
        WindowTest::SetUp();
        window->attachWindow(about);
        window->attachWindow(keys);
    }

    // Any window name other than main or keys falls through to the about box.
    QWidget& windowNamed(std::string_view name) {
        if (name == window_names::main) return *window;
        if (name == window_names::keys) return keys;
        return about;
    }

    // What an entry's control shows now.
    Shown shown(const LanguageEntry& entry) {
        const QString name =
            QString::fromLatin1(entry.control.data(), static_cast<qsizetype>(entry.control.size()));
        // The control is looked up by object name in its window; null means it exists only while
        // its dialog runs.
        QObject* control = windowNamed(entry.window).findChild<QObject*>(name);
        if (control == nullptr) {
            // The file dialogs are made when they run: their filter is what they are asked with.
            if (entry.window == window_names::keys && entry.control == "importDialog") {
                keys.onAddClicked();
                return {fileDialogs->openFilter};
            }
            if (entry.window == window_names::keys && entry.control == "exportDialog") {
                keys.exportPublicKey();
                return {fileDialogs->saveFilter};
            }
            // Any other missing control is taken as the main window's picture dialog; the queued
            // empty answer lets onOpenClicked run without choosing a picture, and the filter it
            // asked with is returned.
            dialogs->pictures.push_back(std::nullopt);
            window->onOpenClicked();
            return {dialogs->lastFilter};
        }
        Shown value;
        // The role is tested before the widget type, so a hint or accessible text on a menu or
        // group box comes from that property, not the title.
        if (entry.role == TextRole::Hint) {
            value.text = control->property("toolTip").toString();
        } else if (entry.role == TextRole::AccessibleName) {
            value.text = control->property("accessibleName").toString();
        } else if (entry.role == TextRole::AccessibleDescription) {
            value.text = control->property("accessibleDescription").toString();
        } else if (auto* menu = qobject_cast<QMenu*>(control)) {
            value.text = menu->title();
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            value.text = group->title();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(control)) {
            value.text = dialog->nameFilters().join(QStringLiteral(";;"));
        } else {
            // Buttons, labels and actions fall through to their text property.
            value.text = control->property("text").toString();
        }
        return value;
    }

    std::map<const LanguageEntry*, Shown> snapshot() {
        std::map<const LanguageEntry*, Shown> values;
        for (const LanguageEntry& entry : languageTable()) {
            values[&entry] = shown(entry);
        }
        return values;
    }

    void expectLanguage(Language language) {
        for (const LanguageEntry& entry : languageTable()) {
            SCOPED_TRACE(std::string(entry.window) + "." + std::string(entry.control));
            const Shown value = shown(entry);
            const QString expected = entry.in(language);
            // Controls that are real QFileDialog children hold Qt's filter form, so the table text
            // goes through qtFileFilter first; dialogs made on demand are compared with the raw
            // text.
            const bool dialog = qobject_cast<QFileDialog*>(
                windowNamed(entry.window)
                    .findChild<QObject*>(QString::fromLatin1(entry.control.data())));
            EXPECT_EQ(value.text, dialog ? qtFileFilter(expected) : expected);
        }
        // The layouts give each caption of the main window the room it takes.
        QApplication::sendPostedEvents();
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << button->objectName().toStdString();
            }
        }
    }

    // The link handler always reports success.
    AboutBox about{[](const QUrl&) { return true; }};
    std::shared_ptr<test::RecordingFileDialogs> fileDialogs =
        std::make_shared<test::RecordingFileDialogs>();
    KeyFiles keyFiles{toPath(home.path(QStringLiteral("keys")))};
    // The export's dialog runs only for a user who has a key pair.
    PublicKeyEntry keyPair = testing::createKeyPair(keyFiles, "Ann", "ann@example.org", "123456");
    KeyWindow keys{keyFiles, dialogs, fileDialogs, nullptr};
};

TEST_F(LanguageSwitchTest, FrenchAndBackRestoresEveryTextAndSizeOfEveryWindow) {
    expectLanguage(Language::English);
    const auto english = snapshot();

    QTest::mouseClick(window->frenchFlagButton, Qt::LeftButton);
    EXPECT_EQ(window->language(), Language::French);
    // The choice is saved under Tongue: 2 after the French flag, 1 after the English one.
    EXPECT_EQ(setting("Tongue").toInt(), 2);
    expectLanguage(Language::French);
    // A window that joins later takes the current language at once.
    KeyWindow late(keyFiles, dialogs, fileDialogs, nullptr);
    window->attachWindow(late);
    EXPECT_EQ(late.createButton->text(), QStringLiteral("CREER CLEF"));

    QTest::mouseClick(window->englishFlagButton, Qt::LeftButton);
    EXPECT_EQ(window->language(), Language::English);
    EXPECT_EQ(setting("Tongue").toInt(), 1);
    // Equality with the first snapshot proves switching back restores every table text exactly.
    EXPECT_EQ(snapshot(), english);
    // Texts the switch leaves alone.
    EXPECT_EQ(window->optionsMenu->title(), QStringLiteral("&Options"));
    EXPECT_EQ(window->helpMenu->title(), QStringLiteral("&?"));
    EXPECT_EQ(window->frenchFlagButton->toolTip(), QString::fromUtf8("Français"));
}

TEST_F(LanguageSwitchTest, QtsOwnTextsAndTheStatusFollowTheFlag) {
    // Builds a question box and reads its Yes button, showing whether Qt's own translations follow
    // the flag.
    const auto yesText = [this] {
        return messageBox(window.get(), QMessageBox::Question, QStringLiteral("?"),
                          QMessageBox::Yes | QMessageBox::No)
            ->button(QMessageBox::Yes)
            ->text();
    };
    const QString englishYes = yesText();
    // Decoding done, then the language switched both ways.
    window->symmetricRadio->click();
    open(picture);
    type(window->passwordEdit, QStringLiteral("secret7"));
    window->onShowClicked();  // fails: no message, the status empties
    EXPECT_TRUE(status().isEmpty());
    type(window->messageEdit, QStringLiteral("m"));
    window->onHideClicked();
    EXPECT_EQ(status(), QStringLiteral("Coding and hide done"));

    window->onFrenchFlagClicked();
    // The status is rewritten in French from the last done text, not cleared.
    EXPECT_EQ(status(), qtText(texts::codingDone, Language::French));
    EXPECT_EQ(yesText(), QStringLiteral("&Oui"));
    QFileDialog fileDialog(window.get());
    // Forcing Qt's own dialog makes labelText report Qt's translated caption.
    fileDialog.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(fileDialog.labelText(QFileDialog::Reject), QStringLiteral("Annuler"));

    window->onEnglishFlagClicked();
    EXPECT_EQ(status(), QStringLiteral("Coding and hide done"));
    EXPECT_EQ(yesText(), englishYes);
}

TEST_F(LanguageSwitchTest, CountingCaptionsAndThePictureNameFollowWhatWasTyped) {
    const QLocale locale = windowLocale(Language::French);
    window->symmetricRadio->click();
    open(picture);
    type(window->passwordEdit, QStringLiteral("secret"));
    type(window->messageEdit, QStringLiteral("ab"));
    window->onFrenchFlagClicked();
    // Two typed characters leave 30000 - 2 = 29998, written with the French locale's grouping.
    EXPECT_EQ(window->messageGroup->title(), QStringLiteral("Texte ~ ") + locale.toString(29998) +
                                                 QString::fromUtf8(" caractères restants"));
    // The count for "secret" is 6 of 80, and the suffix stays in English while the window is
    // French.
    EXPECT_EQ(window->passwordGroup->title(), QStringLiteral("Mot de passe ~ 6/80 characters"));
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("photo.jpg"));

    window->clearAll();
    // Numbers in the window's language, the full count as any other.
    EXPECT_EQ(window->messageGroup->title(), QStringLiteral("Texte ~ ") + locale.toString(30000) +
                                                 QString::fromUtf8(" caractères restants"));
    // The French separator is a space character, so these counts show no comma.
    EXPECT_TRUE(locale.groupSeparator().front().isSpace());
    EXPECT_EQ(window->pictureNameEdit->text(), QString::fromUtf8("Sélectionnez une image"));
    window->onEnglishFlagClicked();
    EXPECT_EQ(window->messageGroup->title(), QStringLiteral("Text ~ 30,000 characters resting"));
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("Select a picture"));
    // With no password typed after clearAll, the caption shows no count.
    EXPECT_EQ(window->passwordGroup->title(), QStringLiteral("Password"));
}

}  // namespace
}  // namespace quillmark
