#pragma once

#include <QPlainTextEdit>

namespace quillmark {

// Characters of a text as stored: each line break is the two characters CR LF.
qsizetype storedLength(const QString& text);

// A multi-line editor whose typed and pasted text is held to a limit counted as stored (a line
// break counts two). Text set by the program is not limited. When Tab moves the focus
// (tabChangesFocus), Ctrl+Tab types a tab.
class LimitedPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedPlainTextEdit(qsizetype maxLength, QWidget* parent = nullptr);
    // No limit until setMaxLength (as a form builds it).
    explicit LimitedPlainTextEdit(QWidget* parent = nullptr);

    qsizetype maxLength() const { return maxLength_; }
    // Applies to what is typed or pasted from now on; the text already there stays.
    void setMaxLength(qsizetype maxLength) { maxLength_ = maxLength; }
    qsizetype storedLength() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Room left for an insertion that replaces the current selection.
    qsizetype room() const;

    qsizetype maxLength_;
};

}  // namespace quillmark
