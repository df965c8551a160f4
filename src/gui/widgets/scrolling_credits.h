#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace quillmark {

// One line of credits with its markup read: "&&" is an "&", "&b", "&i" and "&u" (either case)
// make the whole line bold, italic or underlined, "&cR,G,B;" gives it a colour (three decimal
// numbers 0 to 255), and "&" before any other character or at the end is dropped with it.
// A colour command whose numbers are malformed leaves the line in the font's colour.
struct CreditLine {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<QColor> color;
};
CreditLine parseCreditMarkup(const QString& line);

// Lines of text, each centred and styled by its markup, over a background colour or picture;
// they can scroll upward in a loop, one pixel per timer tick. Every frame is composed off
// screen and drawn in one copy.
class ScrollingCredits : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopMargin = 4;

    explicit ScrollingCredits(QWidget* parent = nullptr);

    QStringList credits() const { return credits_; }
    // Copies the lines and paints at once.
    void setCredits(const QStringList& lines);
    // The base font of every line and its colour.
    QFont creditsFont() const { return creditsFont_; }
    QColor creditsFontColor() const { return creditsFontColor_; }
    void setCreditsFont(const QFont& font, const QColor& color);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    bool showsBorder() const { return showBorder_; }
    void setShowBorder(bool show);
    // Stretched over the whole control when not null.
    QImage backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const QImage& image);

    bool isAnimated() const { return animate_; }
    // Starting puts the first line one line below the bottom edge and starts a new cycle (the
    // first line is reported again); starts or stops the timer and paints at once.
    void setAnimated(bool on);
    unsigned interval() const { return interval_; }
    void setInterval(unsigned milliseconds);

    // The control's own visibility switch (distinct from QWidget::setVisible, which it also
    // calls): a change restarts the scroll from the bottom edge, and the timer runs only while
    // the control is visible and animating.
    bool creditsVisible() const { return visible_; }
    void setCreditsVisible(bool on);

    // Scroll position := control height; the next cycle begins.
    void resetAnimation();
    // Scroll position := one line below the bottom edge.
    void reset();

    // Top of the first line, in pixels from the control's top.
    int scrollPosition() const { return y_; }
    // Index of the last line reported by creditShown in this cycle; -1 when none was.
    int lastShown() const { return lastShown_; }
    // Height of one line: the height of "A" in the credits' font.
    int lineHeight() const;
    bool timerActive() const { return timer_.isActive(); }

public slots:
    // One tick: up by one pixel, or back to the bottom edge once the last line has left the top.
    void tick();

signals:
    // A line is drawn for the first time in a cycle.
    void creditShown(const QString& text);
    // The last line has left the top edge.
    void lastCreditPassed();
    void clicked();

protected:
    virtual void notifyCreditShown(const QString& text);
    virtual void notifyLastCreditPassed();

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void compose();
    void updateTimer();

    QStringList credits_;
    QFont creditsFont_;
    QColor creditsFontColor_ = Qt::white;
    QColor backgroundColor_ = Qt::black;
    QColor borderColor_ = Qt::white;
    bool showBorder_ = true;
    QImage backgroundImage_;
    bool animate_ = false;
    unsigned interval_ = 50;
    bool visible_ = true;

    QTimer timer_;
    QImage offscreen_;
    int y_ = 0;
    int lastShown_ = -1;
    bool pressed_ = false;
};

}  // namespace quillmark
