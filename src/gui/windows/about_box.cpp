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
QImage backgroundPicture(QSize size)
{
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

QStringList TAbout::creditLines()
{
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

TAbout::TAbout(UrlOpener openUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      openUrl_(openUrl ? std::move(openUrl) : desktopUrlOpener())
{
    setObjectName(QString::fromLatin1(window_names::about.data(), window_names::about.size()));
    setWindowTitle(QStringLiteral("Quillmark"));
    setFixedSize(kWidth, kHeight);
    setFont(narrowInterfaceFont(13));

    ScrollingCredits1 = new TScrollingCredits(this);
    ScrollingCredits1->setObjectName(QStringLiteral("ScrollingCredits1"));
    ScrollingCredits1->setGeometry(0, 0, kWidth, kHeight);
    ScrollingCredits1->setCursor(Qt::PointingHandCursor);
    ScrollingCredits1->setToolTip(QStringLiteral("Visit my WebSite"));
    ScrollingCredits1->SetFont(narrowInterfaceFont(13), Qt::black);
    ScrollingCredits1->SetBackgroundColor(Qt::black);
    ScrollingCredits1->SetBorderColor(Qt::black);
    ScrollingCredits1->SetShowBorder(true);
    ScrollingCredits1->SetInterval(50);
    ScrollingCredits1->SetCredits(creditLines());
    connect(ScrollingCredits1, &TScrollingCredits::OnClick, this, &TAbout::ScrollingCredits1Click);

    StaticText1 = new QLabel(QStringLiteral("X"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(160, -5, 9, 17);
    StaticText1->setFont(narrowInterfaceFont(16, true));
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setAutoFillBackground(true);
    QPalette mark = StaticText1->palette();
    mark.setColor(QPalette::Window, Qt::white);
    mark.setColor(QPalette::WindowText, Qt::red);
    StaticText1->setPalette(mark);
    StaticText1->setCursor(Qt::PointingHandCursor);
    StaticText1->installEventFilter(this);

    // The English texts come from the language table.
    applyLanguage(*this, kEnglish);
}

void TAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Decoded when first needed, not while the program starts.
    if (ScrollingCredits1->BackgroundImage().isNull()) {
        ScrollingCredits1->SetBackgroundImage(backgroundPicture(size()));
    }
    centreOnScreen(*this, screen());
    ScrollingCredits1->SetAnimate(true);
}

void TAbout::hideEvent(QHideEvent* event)
{
    ScrollingCredits1->SetAnimate(false);
    QDialog::hideEvent(event);
}

bool TAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StaticText1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        StaticText1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAbout::StaticText1Click()
{
    reject();
}

void TAbout::ScrollingCredits1Click()
{
    openUrl_(QUrl(QString::fromLatin1(project::kWebsite)));
}

}  // namespace quillmark
