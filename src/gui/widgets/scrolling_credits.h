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
class TScrollingCredits : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopMargin = 4;

    explicit TScrollingCredits(QWidget* parent = nullptr);

    QStringList Credits() const { return credits_; }
    // Copies the lines and paints at once.
    void SetCredits(const QStringList& lines);
    // The base font of every line and its colour.
    QFont CreditsFont() const { return creditsFont_; }
    QColor CreditsFontColor() const { return creditsFontColor_; }
    void SetFont(const QFont& font, const QColor& color);
    QColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const QColor& color);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& color);
    bool ShowBorder() const { return showBorder_; }
    void SetShowBorder(bool show);
    // Stretched over the whole control when not null.
    QImage BackgroundImage() const { return backgroundImage_; }
    void SetBackgroundImage(const QImage& image);

    bool Animate() const { return animate_; }
    // Starting puts the first line one line below the bottom edge and starts a new cycle (the
    // first line is reported again); starts or stops the timer and paints at once.
    void SetAnimate(bool on);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);

    // The control's own visibility switch (distinct from QWidget::setVisible, which it also
    // calls): a change restarts the scroll from the bottom edge, and the timer runs only while
    // the control is visible and animating.
    bool CreditsVisible() const { return visible_; }
    void SetVisible(bool on);

    // Scroll position := control height; the next cycle begins.
    void ResetAnimation();
    // Scroll position := one line below the bottom edge.
    void Reset();

    // Top of the first line, in pixels from the control's top.
    int scrollPosition() const { return y_; }
    // Index of the last line reported by OnShowCredit in this cycle; -1 when none was.
    int lastShown() const { return lastShown_; }
    // Height of one line: the height of "A" in the credits' font.
    int lineHeight() const;
    bool timerActive() const { return timer_.isActive(); }

public slots:
    // One tick: up by one pixel, or back to the bottom edge once the last line has left the top.
    void TimerFired();

signals:
    // A line is drawn for the first time in a cycle.
    void OnShowCredit(const QString& text);
    // The last line has left the top edge.
    void AfterLastCredit();
    void OnClick();

protected:
    virtual void DoShowCredit(const QString& text);
    virtual void DoAfterLastCredit();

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
