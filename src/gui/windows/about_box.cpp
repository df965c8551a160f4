/*
 * Builds the about dialog as a borderless window from its Designer form and fills the credits with
 * the project's lines in credit markup. The background picture is decoded on the first show rather
 * than during construction. Each show places the box over the window it came from and starts the
 * scroll; each hide stops it. The close button rejects the dialog. A click on the credits passes
 * the project's web address to the UrlOpener, which is desktopUrlOpener when none is given.
 */
#include "windows/about_box.h"

#include <QFile>
#include <QLayout>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include "preview/jpeg_preview.h"
#include "widgets/interface_font.h"
#include "widgets/scrolling_credits.h"
#include "windows/language_switch.h"
#include "windows/language_table.h"
#include "windows/project_info.h"
#include "windows/ui_about_box.h"
#include "windows/window_placement.h"

namespace quillmark {
namespace {

// The picture behind the credits, a JPEG shipped inside the program.
QImage backgroundPicture(QSize size) {
    // A path in the Qt resource system, which is compiled into the program.
    QFile file(QStringLiteral(":/about/about_background.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        // On failure the image stays null, so the credits show their background colour and the
        // next show tries again.
        return {};
    }
    const QByteArray bytes = file.readAll();
    // The file's bytes are handed to decodePreview with the requested size, and only the resulting
    // image is kept.
    return decodePreview(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                         size)
        .image;
}

}  // namespace

QStringList AboutBox::creditLines() {
    // Prefix for the contact lines: bold, underlined, coloured 0,255,255. Only the web site's host
    // is shown, not the full address.
    const QString link = QStringLiteral("&b&u&c0,255,255;");
    return {
        QStringLiteral("&b&uQuillmark"),
        QStringLiteral("written by &b") + QString::fromLatin1(project::kMaker),
        QString(),
        QStringLiteral("&bv") + QString::fromLatin1(project::kVersion),
        QStringLiteral("&b(") + QString::fromLatin1(project::kReleaseMonth) + QStringLiteral(")"),
        QString(),
        QStringLiteral("&b") + QString::fromLatin1(project::kAuthors),
        QString(),
        link + QUrl(QString::fromLatin1(project::kWebsite)).host(),
        link + QString::fromLatin1(project::kContactAddress),
    };
}

// FramelessWindowHint removes the title bar, so closeMark is the box's only close control besides
// Escape.
AboutBox::AboutBox(UrlOpener openUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      form_(std::make_unique<Ui::AboutBoxForm>()),
      openUrl_(openUrl ? std::move(openUrl) : desktopUrlOpener()) {
    setObjectName(QString::fromLatin1(window_names::about.data(), window_names::about.size()));
    setFont(narrowInterfaceFont(13));
    form_->setupUi(this);
    // Public shortcuts to widgets the form created; the dialog owns them through Qt parentage, not
    // through these pointers.
    credits = form_->credits;
    closeMark = form_->closeMark;

    // Lines without a colour command are drawn in black.
    credits->setCreditsFont(narrowInterfaceFont(13), Qt::black);
    credits->setBackgroundColor(Qt::black);
    credits->setBorderColor(Qt::black);
    credits->setShowBorder(true);
    credits->setInterval(50);
    credits->setCredits(creditLines());
    connect(credits, &ScrollingCredits::clicked, this, &AboutBox::onCreditsClicked);

    closeMark->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    closeMark->setCursor(Qt::PointingHandCursor);
    connect(closeMark, &QToolButton::clicked, this, &AboutBox::onCloseMarkClicked);

    // The English texts come from the language table.
    applyLanguage(*this, Language::English);
    layout()->activate();  // the box takes its fixed size now
}

AboutBox::~AboutBox() = default;

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Decoded when first needed, not while the program starts.
    if (credits->backgroundImage().isNull()) {
        // The picture is decoded for the box's current size, and only while none is set, so it is
        // decoded once after a successful load.
        credits->setBackgroundImage(backgroundPicture(size()));
    }
    // Over the window it was opened from, also when it was made without a parent.
    QWidget* owner = owningWindow(parentWidget());
    // If the lookup resolves to the box itself, it is treated as having no owner.
    if (owner == this) {
        owner = nullptr;
    }
    // A box with a parent widget is already tied to that window; only a parentless box has its
    // window linked to the owner's here.
    if (owner != nullptr && parentWidget() == nullptr && windowHandle() != nullptr) {
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    centreOn(*this, owner);
    // The scroll starts only after the box has been placed.
    credits->setAnimated(true);
}

void AboutBox::hideEvent(QHideEvent* event) {
    // Stopping also puts the scroll position back one line below the bottom edge for the next
    // show.
    credits->setAnimated(false);
    QDialog::hideEvent(event);
}

// reject() closes the box the same way Escape does.
void AboutBox::onCloseMarkClicked() { reject(); }

// The opener gets the full web address, although the credits show only its host.
void AboutBox::onCreditsClicked() { openUrl_(QUrl(QString::fromLatin1(project::kWebsite))); }

}  // namespace quillmark
