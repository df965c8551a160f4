/*
 * Draws lines of credits, each styled by its own markup, over a colour or a stretched picture.
 * Every paint composes the whole frame into an off-screen image and copies it to the widget. When
 * animated, each QTimer tick moves the scroll position up one pixel. Once the whole block has
 * passed the top edge, the widget emits lastCreditPassed and the position starts again at the
 * bottom. While composing, each line is reported through creditShown the first time it enters the
 * view in a cycle, tracked by lastShown_. The timer runs only while the widget is animating,
 * switched visible by setCreditsVisible, and visible to Qt.
 */
#include "widgets/scrolling_credits.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace quillmark {
namespace {

// "R,G,B": three decimal numbers of one to three digits, each at most 255.
std::optional<QColor> parseColor(QStringView text) {
    // Anything other than exactly two commas, such as "1,2" or "1,2,3,4", is rejected.
    const QList<QStringView> parts = text.split(u',');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QStringView part = parts[i];
        // Signs, spaces and empty parts are rejected. "256" passes the length check but fails the
        // range check below.
        if (part.isEmpty() || part.size() > 3) {
            return std::nullopt;
        }
        for (const QChar c : part) {
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
        }
        rgb[i] = part.toInt();
        if (rgb[i] > 255) {
            return std::nullopt;
        }
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// These sample lines show until setCredits replaces them.
QStringList demonstrationCredits() {
    return {QStringLiteral("&b&uScrolling credits"), QString(),
            QStringLiteral("&iEach line is centred"),
            QStringLiteral("&c255,200,0;and drawn in its own colour"),
            QStringLiteral("&&b writes an ampersand")};
}

}  // namespace

CreditLine parseCreditMarkup(const QString& line) {
    CreditLine parsed;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c != u'&') {
            parsed.text += c;
            continue;
        }
        // i moves onto the command letter; the loop's own ++i then moves past it.
        if (++i == line.size()) {
            break;  // a final "&" is dropped
        }
        // Lower-casing makes "&B" act the same as "&b".
        switch (line[i].toLower().unicode()) {
        case u'&': parsed.text += u'&'; break;
        case u'b': parsed.bold = true; break;
        case u'i': parsed.italic = true; break;
        case u'u': parsed.underline = true; break;
        // Example: "&c255,200,0;text": end is the index of ';', the numbers between are parsed,
        // and i = end makes reading resume at "text". Malformed numbers give nullopt, which also
        // clears any earlier colour on the line.
        case u'c': {
            const qsizetype end = line.indexOf(u';', i + 1);
            if (end < 0) {
                parsed.color.reset();  // no numbers: the font's colour, the rest is text
                break;
            }
            parsed.color = parseColor(QStringView(line).mid(i + 1, end - i - 1));
            i = end;
            break;
        }
        default: break;  // an unknown command is dropped with its "&"
        }
    }
    return parsed;
}

ScrollingCredits::ScrollingCredits(QWidget* parent)
    : QWidget(parent), credits_(demonstrationCredits()), creditsFont_(QStringLiteral("Tahoma")) {
    // A default size of 305×201; the timer takes its interval from interval_, which starts at 50
    // ms.
    resize(305, 201);
    timer_.setInterval(static_cast<int>(interval_));
    connect(&timer_, &QTimer::timeout, this, &ScrollingCredits::tick);
}

void ScrollingCredits::setCredits(const QStringList& lines) {
    credits_ = lines;
    // repaint() draws at once instead of queueing an update.
    repaint();
}

void ScrollingCredits::setCreditsFont(const QFont& font, const QColor& color) {
    creditsFont_ = font;
    creditsFontColor_ = color;
    update();
}

void ScrollingCredits::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void ScrollingCredits::setBorderColor(const QColor& color) {
    borderColor_ = color;
    update();
}

void ScrollingCredits::setShowBorder(bool show) {
    showBorder_ = show;
    update();
}

void ScrollingCredits::setBackgroundImage(const QImage& image) {
    backgroundImage_ = image;
    update();
}

int ScrollingCredits::lineHeight() const { return QFontMetrics(creditsFont_).height(); }

void ScrollingCredits::setAnimated(bool on) {
    // The position is reset whether the animation starts or stops. lastShown_ is cleared only when
    // starting, so stopping keeps its value.
    reset();
    animate_ = on;
    if (on) {
        lastShown_ = -1;
    }
    updateTimer();
    repaint();
}

void ScrollingCredits::setInterval(unsigned milliseconds) {
    interval_ = milliseconds;
    timer_.setInterval(static_cast<int>(milliseconds));
}

void ScrollingCredits::setCreditsVisible(bool on) {
    // Setting the same value again does nothing, so repeated calls do not restart the scroll.
    if (on == visible_) {
        return;
    }
    visible_ = on;
    resetAnimation();
    // setVisible sends the show or hide event, whose handlers start or stop the timer. updateTimer
    // runs afterwards, when isVisible already reflects the change.
    QWidget::setVisible(on);
    updateTimer();
}

void ScrollingCredits::resetAnimation() {
    y_ = height();
    lastShown_ = -1;
}

void ScrollingCredits::reset() { y_ = lineHeight() + height(); }

void ScrollingCredits::updateTimer() {
    // isVisible also needs every ancestor to be shown, so the timer stays off inside a hidden
    // window even when visible_ is true.
    if (animate_ && visible_ && isVisible()) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

void ScrollingCredits::tick() {
    const int lines = static_cast<int>(credits_.size());
    // Example: 10 lines of 16 pixels wrap on the tick after y_ reaches -161, when the last line's
    // bottom is above the top edge.
    if (y_ < -(lines * lineHeight())) {
        notifyLastCreditPassed();
        resetAnimation();
    } else {
        --y_;
    }
    repaint();
}

// Both notifications pass through virtual hooks, so a subclass can act before or instead of the
// signal.
void ScrollingCredits::notifyCreditShown(const QString& text) { emit creditShown(text); }

void ScrollingCredits::notifyLastCreditPassed() { emit lastCreditPassed(); }

void ScrollingCredits::compose() {
    // The buffer is reallocated only when the widget's size changes. It needs no alpha channel,
    // because every pixel is painted below.
    if (offscreen_.size() != size()) {
        offscreen_ = QImage(size(), QImage::Format_RGB32);
    }
    QPainter painter(&offscreen_);
    if (backgroundImage_.isNull()) {
        painter.fillRect(offscreen_.rect(), backgroundColor_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(offscreen_.rect(), backgroundImage_);
    }

    const int h = lineHeight();
    for (int i = 0; i < credits_.size(); ++i) {
        // Markup is parsed again on every frame, so a setCredits change shows on the next paint.
        const CreditLine line = parseCreditMarkup(credits_[i]);
        QFont font = creditsFont_;
        // Bold also clears italic, underline and strike-out inherited from the base font. "&i" and
        // "&u" are applied afterwards, so they still combine with "&b" on the same line.
        if (line.bold) {
            font.setBold(true);
            font.setItalic(false);
            font.setUnderline(false);
            font.setStrikeOut(false);
        }
        if (line.italic) {
            font.setItalic(true);
        }
        if (line.underline) {
            font.setUnderline(true);
        }
        const QFontMetrics metrics(font);
        // Centred by advance: width 305 and text advance 100 give x = 152 - 50 = 102.
        const int x = offscreen_.width() / 2 - metrics.horizontalAdvance(line.text) / 2;
        const int top = animate_ ? y_ + i * h : kTopMargin + i * h;
        // When animated, lines wholly above the top edge (top + h <= 0) are skipped; a still
        // display draws every line from kTopMargin down.
        if (!animate_ || top + h > 0) {
            painter.setFont(font);
            painter.setPen(line.color.value_or(creditsFontColor_));
            painter.drawText(x, top + metrics.ascent(), line.text);
        }
        if (animate_) {
            // The first line reaching the view in each cycle is reported once, because lastShown_
            // only grows until resetAnimation or setAnimated(true) clears it.
            if (top + h > 0 && i > lastShown_) {
                lastShown_ = i;
                notifyCreditShown(line.text);
            }
            // The line that crosses the bottom edge is still drawn and reported; only the lines
            // after it are skipped.
            if (top + h > offscreen_.height()) {
                break;  // the lines below the bottom edge are not drawn
            }
        }
    }

    if (showBorder_) {
        painter.setPen(borderColor_);
        painter.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the one-pixel rectangle's right and bottom edges inside the
        // image.
        painter.drawRect(offscreen_.rect().adjusted(0, 0, -1, -1));
    }
}

void ScrollingCredits::paintEvent(QPaintEvent*) {
    if (!visible_) {
        return;
    }
    compose();
    // A single copy of the finished frame avoids showing a half-drawn frame.
    QPainter(this).drawImage(0, 0, offscreen_);
}

void ScrollingCredits::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void ScrollingCredits::hideEvent(QHideEvent* event) {
    timer_.stop();  // nothing runs while the credits are hidden
    QWidget::hideEvent(event);
}

void ScrollingCredits::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms a click; pressing any other button disarms it.
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void ScrollingCredits::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left release after a left press with the pointer still inside the widget;
    // dragging off and releasing does nothing.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillmark
