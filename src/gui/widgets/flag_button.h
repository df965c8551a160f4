#pragma once

#include <QToolButton>

namespace quillmark {

// A small flat button showing a flag, that frames itself while it has the keyboard focus (the
// style's own focus mark would lie under the flag).
class FlagButton : public QToolButton {
    Q_OBJECT
public:
    explicit FlagButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmark
