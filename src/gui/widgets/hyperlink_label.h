#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QWidget>

namespace quillmark {

// A colour given in the 00BBGGRR layout (blue in the high byte).
QColor colorFromBgr(std::uint32_t bgr);

struct TextOutline {
    QColor color = colorFromBgr(0x800000);
    bool visible = true;
    int width = 1;
    bool operator==(const TextOutline&) const = default;
};

// A text label that reads as a link: its font and background change while the mouse is over it
// (unless it is disabled), and an outline can be drawn around its letters.
class TVrHyperLink : public QWidget {
    Q_OBJECT
public:
    explicit TVrHyperLink(QWidget* parent = nullptr);

    QFont FontEnter() const { return fontEnter_; }
    void setFontEnter(const QFont& font, const QColor& color);
    QColor FontEnterColor() const { return fontEnterColor_; }
    QFont FontLeave() const { return fontLeave_; }
    void setFontLeave(const QFont& font, const QColor& color);
    QColor FontLeaveColor() const { return fontLeaveColor_; }

    QColor ColorEnter() const { return colorEnter_; }
    void setColorEnter(const QColor& color);
    QColor ColorLeave() const { return colorLeave_; }
    void setColorLeave(const QColor& color);

    Qt::Alignment Alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool wordWrap);
    TextOutline Outline() const { return outline_; }
    void setOutline(const TextOutline& outline);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    bool mouseInside() const { return mouseInside_; }

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Draws the text once; called for every outline copy and then for the text itself.
    virtual void drawTextAt(QPainter& painter, const QRect& rect, int flags);

private:
    QFont fontEnter_;
    QColor fontEnterColor_;
    QFont fontLeave_;
    QColor fontLeaveColor_;
    QColor colorEnter_ = colorFromBgr(0xFF0000);
    QColor colorLeave_ = colorFromBgr(0x000000);
    Qt::Alignment alignment_ = Qt::AlignHCenter;
    bool wordWrap_ = true;
    TextOutline outline_;
    bool transparent_ = false;
    QString caption_;
    bool mouseInside_ = false;
    bool pressed_ = false;
};

}  // namespace quillmark
