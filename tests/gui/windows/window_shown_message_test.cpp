// What SHOW leaves in the message field, and SHOW in the mode that cannot open the picture.
#include <functional>

#include <QTextCursor>

#include "key_window_fixture.h"
#include "message/password_pipeline.h"
#include "message/public_key_pipeline.h"
#include "window_fixture.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// The same password hides the first picture and protects Ann's private key.
constexpr const char* kPassword = "secret7";

class ShownMessageTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        passwordPicture = home.path(QStringLiteral("password.jpg"));
        otherPasswordPicture = home.path(QStringLiteral("other.jpg"));
        publicKeyPicture = home.path(QStringLiteral("public.jpg"));
        // The two pictures use different passwords, so SHOW with kPassword on the second one fails
        // with a bad password.
        hideUnderPassword(passwordPicture, "first message", kPassword);
        hideUnderPassword(otherPasswordPicture, "second message", "another7");
        const KeyFiles files(toPath(home.path(QStringLiteral("ann"))));
        const PublicKeyEntry ann =
            testing::createKeyPair(files, "Ann", "ann@example.org", kPassword);
        writePicture(publicKeyPicture);
        // The public-key picture is made through the pipeline with Ann's public key, not through
        // the window.
        HideRequest request;
        request.picture = toPath(publicKeyPicture);
        request.message = "for Ann";
        request.mode = EncryptionMode::Asymmetric;
        request.recipientChosen = true;
        hideForRecipient(request, ann.key);
    }

    static void hideUnderPassword(const QString& path, const char* message, const char* password) {
        writePicture(path);
        HideRequest request;
        request.picture = toPath(path);
        request.message = message;
        request.password = password;
        hidePicture(request);
    }

    // The wait happens only when SHOW started the finish timer.
    void showWith(const QString& path, const QString& password) {
        open(path);
        window->passwordEdit->setText(password);
        QTest::mouseClick(window->showButton, Qt::LeftButton);
        if (window->finishTimer->isActive()) waitForFinishTimer();
    }

    QString message() const { return window->messageEdit->toPlainText(); }

    QString passwordPicture;
    QString otherPasswordPicture;
    QString publicKeyPicture;
};

TEST_F(ShownMessageTest, AShownMessageLeavesWithItsPictureATypedOneStays) {
    chooseSymmetric();
    const struct {
        const char* name;
        std::function<void()> step;
        bool shownMessageStays;
    } cases[] = {
        {"another picture opened", [&] { open(otherPasswordPicture); }, false},
        {"a failed SHOW",
         [&] {
             window->passwordEdit->setText(QStringLiteral("wrong77"));
             QTest::mouseClick(window->showButton, Qt::LeftButton);
         },
         false},
        {"Erase picture", [&] { window->erasePictureAction->trigger(); }, false},
        {"Clear all", [&] { window->clearAllAction->trigger(); }, false},
        {"the open dialog cancelled",
         [&] {
             // A null optional answers the open dialog as a cancel would.
             dialogs->pictures.push_back(std::nullopt);
             QTest::mouseClick(window->openButton, Qt::LeftButton);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case shows the first message afresh, so the step always starts from a shown
        // message.
        hideUnderPassword(passwordPicture, "first message", kPassword);  // Erase removes it
        dialogs->shown.clear();
        showWith(passwordPicture, QString::fromLatin1(kPassword));
        ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
        ASSERT_EQ(message(), QStringLiteral("first message"));
        c.step();
        // Every step except the cancelled open clears the shown message along with its picture.
        EXPECT_EQ(message(), c.shownMessageStays ? QStringLiteral("first message") : QString());
        if (!c.shownMessageStays) {
            // The message caption also goes back to the English full-message caption.
            EXPECT_EQ(window->messageGroup->title(), fullMessageCaption(Language::English));
        }
    }

    // What the user typed, or changed in a shown message, is theirs: a failed SHOW gives it back.
    for (const QString& typed :
         {QStringLiteral("my own words"), QStringLiteral("first message!")}) {
        SCOPED_TRACE(typed.toStdString());
        window->clearAllAction->trigger();
        showWith(passwordPicture, QString::fromLatin1(kPassword));
        // The second case keeps the shown text and appends one character, so even a small edit
        // makes the text the user's own.
        if (typed.startsWith(QStringLiteral("first"))) {
            window->messageEdit->moveCursor(QTextCursor::End);
            type(window->messageEdit, QStringLiteral("!"));
        } else {
            window->messageEdit->clear();
            type(window->messageEdit, typed);
        }
        dialogs->shown.clear();
        // The other picture was hidden under another password, so this SHOW fails with the
        // bad-password error.
        showWith(otherPasswordPicture, QString::fromLatin1(kPassword));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], qtText(texts::badPassword, Language::English));
        // The failed SHOW puts back what the field held before it, whether the text was typed from
        // nothing or edited.
        EXPECT_EQ(message(), typed);
    }
}

TEST_F(ShownMessageTest, ShowInTheWrongModeSaysWhichModeOpensThePicture) {
    const struct {
        const char* name;
        bool symmetric;
        const QString* picture;
        Language language;
        const BilingualText& told;
    } cases[] = {
        {"public-key picture in password mode", true, &publicKeyPicture, Language::English,
         texts::chooseAsymmetric},
        {"the same in French", true, &publicKeyPicture, Language::French, texts::chooseAsymmetric},
        {"password picture in public-key mode", false, &passwordPicture, Language::English,
         texts::chooseSymmetric},
        {"the same in French", false, &passwordPicture, Language::French, texts::chooseSymmetric},
    };
    bool prompted = false;
    // The hook records any password request and answers with no pass phrase; it is read when a
    // window is made, so the fixture's window is replaced by a new one.
    windowHooks.askPassPhrase = [&prompted] {
        prompted = true;
        return std::optional<SecretText>();
    };
    window = makeWindow();
    window->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        (c.language == Language::French ? window->frenchFlagButton : window->englishFlagButton)
            ->click();
        (c.symmetric ? window->symmetricRadio : window->asymmetricRadio)->click();
        // Text typed before SHOW must survive the wrong-mode error.
        type(window->messageEdit, QStringLiteral("mine"));
        showWith(*c.picture, QString::fromLatin1(kPassword));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], qtText(c.told, c.language));
        EXPECT_FALSE(prompted) << "no password is asked for a message it cannot open";
        EXPECT_EQ(message(), QStringLiteral("mine"));
        EXPECT_TRUE(status().isEmpty());
        // Clear all resets the field and the status for the next case.
        window->clearAllAction->trigger();
    }
    // If the two messages had the same English text, a swapped mode would still pass the checks
    // above.
    EXPECT_NE(texts::chooseAsymmetric.english, texts::chooseSymmetric.english);
}

}  // namespace
}  // namespace quillmark
