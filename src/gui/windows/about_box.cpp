#include "windows/about_box.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

#include "preview/jpeg_preview.h"
#include "widgets/interface_font.h"
#include "widgets/scrolling_credits.h"
#include "windows/control_placement.h"
#include "windows/language_switch.h"
#include "windows/language_table.h"
#include "windows/project_info.h"

namespace quillmark {
namespace {

// The picture behind the credits, a JPEG shipped inside the program.
QImage backgroundPicture(QSize size) {
    QFile file(QStringLiteral(":/about/about_background.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return decodePreview(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                         size)
        .image;
}

}  // namespace

QStringList AboutBox::creditLines() {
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

AboutBox::AboutBox(UrlOpener openUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      openUrl_(openUrl ? std::move(openUrl) : desktopUrlOpener()) {
    setObjectName(QString::fromLatin1(window_names::about.data(), window_names::about.size()));
    setWindowTitle(QStringLiteral("Quillmark"));
    setFixedSize(kWidth, kHeight);
    setFont(narrowInterfaceFont(13));

    credits = new ScrollingCredits(this);
    credits->setObjectName(QStringLiteral("credits"));
    credits->setGeometry(0, 0, kWidth, kHeight);
    credits->setCursor(Qt::PointingHandCursor);
    credits->setToolTip(QStringLiteral("Visit my WebSite"));
    credits->setCreditsFont(narrowInterfaceFont(13), Qt::black);
    credits->setBackgroundColor(Qt::black);
    credits->setBorderColor(Qt::black);
    credits->setShowBorder(true);
    credits->setInterval(50);
    credits->setCredits(creditLines());
    connect(credits, &ScrollingCredits::clicked, this, &AboutBox::onCreditsClicked);

    closeMark = new QLabel(QStringLiteral("X"), this);
    closeMark->setObjectName(QStringLiteral("closeMark"));
    closeMark->setGeometry(160, -5, 9, 17);
    closeMark->setFont(narrowInterfaceFont(16, true));
    closeMark->setAlignment(Qt::AlignCenter);
    closeMark->setAutoFillBackground(true);
    QPalette mark = closeMark->palette();
    mark.setColor(QPalette::Window, Qt::white);
    mark.setColor(QPalette::WindowText, Qt::red);
    closeMark->setPalette(mark);
    closeMark->setCursor(Qt::PointingHandCursor);
    closeMark->installEventFilter(this);

    // The English texts come from the language table.
    applyLanguage(*this, Language::English);
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Decoded when first needed, not while the program starts.
    if (credits->backgroundImage().isNull()) {
        credits->setBackgroundImage(backgroundPicture(size()));
    }
    centreOnScreen(*this, screen());
    credits->setAnimated(true);
}

void AboutBox::hideEvent(QHideEvent* event) {
    credits->setAnimated(false);
    QDialog::hideEvent(event);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == closeMark && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        onCloseMarkClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::onCloseMarkClicked() { reject(); }

void AboutBox::onCreditsClicked() { openUrl_(QUrl(QString::fromLatin1(project::kWebsite))); }

}  // namespace quillmark
