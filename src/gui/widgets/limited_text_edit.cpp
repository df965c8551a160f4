/*
 * Caps what the user can type, paste or commit through an input method, measured as stored length,
 * where each '\n' counts as two characters. Each of the three insertion paths compares its cost
 * with room(): the limit minus the stored length of the text that will remain once the selection
 * is replaced. A key that would overflow is swallowed. Pasted text is cut at the first character
 * that does not fit. An input-method commit that would overflow is dropped, but the composition
 * still shows. Text set through the QPlainTextEdit setters bypasses these checks.
 */
#include "widgets/limited_text_edit.h"

#include <limits>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace quillmark {

// Example: "a\nb" has 3 characters and 1 line break, so it counts as 4.
qsizetype storedLength(const QString& text) { return text.size() + text.count(QLatin1Char('\n')); }

LimitedPlainTextEdit::LimitedPlainTextEdit(qsizetype maxLength, QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(maxLength) {}

LimitedPlainTextEdit::LimitedPlainTextEdit(QWidget* parent)
    : LimitedPlainTextEdit(std::numeric_limits<qsizetype>::max(), parent) {}

qsizetype LimitedPlainTextEdit::storedLength() const {
    return quillmark::storedLength(toPlainText());
}

// Example: limit 10, text "abc\nd" (stored 6), "c\n" selected (stored 3): room = 10 - (6 - 3) = 7.
// After setMaxLength lowers the limit below the existing text, room is negative and every
// insertion is refused.
qsizetype LimitedPlainTextEdit::room() const {
    const QString selected = textCursor().selection().toPlainText();
    return maxLength_ - (storedLength() - quillmark::storedLength(selected));
}

void LimitedPlainTextEdit::keyPressEvent(QKeyEvent* event) {
    // While Tab moves the focus, Ctrl+Tab types the tab.
    if (tabChangesFocus() && event->key() == Qt::Key_Tab &&
        event->modifiers() == Qt::ControlModifier) {
        // The key is accepted even without room, so it neither inserts a tab nor moves the focus.
        if (room() >= 1) {
            insertPlainText(QStringLiteral("\t"));
        }
        event->accept();
        return;
    }
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    // Ctrl and Meta combinations are shortcuts and are not counted. Backspace, Delete and arrows
    // carry no printable text, so they still work at the limit.
    const bool inserts =
        lineBreak ||
        (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t')) &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)));
    if (inserts) {
        // A line break costs 2 whatever text the key carries.
        const qsizetype needed = lineBreak ? 2 : quillmark::storedLength(text);
        if (needed > room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedPlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    // "\r\n" must become "\n" before lone "\r" is replaced; in the other order each CR LF would
    // become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype left = room();
    qsizetype keep = 0;
    // Example: room 5, text "ab\ncd": a leaves 4, b 3, "\n" 1, c 0, and d does not fit, so "ab\nc"
    // is inserted.
    while (keep < text.size()) {
        const qsizetype cost = text.at(keep) == QLatin1Char('\n') ? 2 : 1;
        if (cost > left) {
            break;
        }
        left -= cost;
        ++keep;
    }
    if (keep > 0) {
        // Inserting through the cursor replaces the selection, which room() already counted as
        // freed. When nothing fits, nothing is inserted.
        textCursor().insertText(text.left(keep));
        ensureCursorVisible();
    }
}

void LimitedPlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() &&
        quillmark::storedLength(event->commitString()) > room()) {
        // The replacement event keeps the preedit text and its attributes but has no commit
        // string, so the composition stays on screen and only the overflowing commit is lost.
        QInputMethodEvent emptied(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&emptied);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

}  // namespace quillmark
