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
// (unless it is disabled), and an outline can be drawn around its letters. It takes the focus
// with Tab, shows it with a frame, and Enter or Space clicks it.
class HyperlinkLabel : public QWidget {
    Q_OBJECT
public:
    explicit HyperlinkLabel(QWidget* parent = nullptr);

    QFont hoverFont() const { return hoverFont_; }
    void setHoverFont(const QFont& font, const QColor& color);
    QColor hoverFontColor() const { return hoverFontColor_; }
    QFont normalFont() const { return normalFont_; }
    void setNormalFont(const QFont& font, const QColor& color);
    QColor normalFontColor() const { return normalFontColor_; }

    QColor hoverBackground() const { return hoverBackground_; }
    void setHoverBackground(const QColor& color);
    QColor normalBackground() const { return normalBackground_; }
    void setNormalBackground(const QColor& color);

    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wordWrap);
    TextOutline outline() const { return outline_; }
    void setOutline(const TextOutline& outline);
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool transparent);
    QString text() const { return text_; }
    void setText(const QString& text);

    bool mouseInside() const { return mouseInside_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Draws the text once; called for every outline copy and then for the text itself.
    virtual void drawTextAt(QPainter& painter, const QRect& rect, int flags);

private:
    QFont hoverFont_;
    QColor hoverFontColor_;
    QFont normalFont_;
    QColor normalFontColor_;
    QColor hoverBackground_ = colorFromBgr(0xFF0000);
    QColor normalBackground_ = colorFromBgr(0x000000);
    Qt::Alignment alignment_ = Qt::AlignHCenter;
    bool wordWrap_ = true;
    TextOutline outline_;
    bool transparent_ = false;
    QString text_;
    bool mouseInside_ = false;
    bool pressed_ = false;
};

}  // namespace quillmark
