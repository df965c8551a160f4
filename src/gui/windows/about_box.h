#pragma once

#include <QDialog>

#include "platform/url_opener.h"

class QLabel;

namespace quillmark {

class ScrollingCredits;

// The about box: a small borderless window whose face is the scrolling credits over the
// project's picture. The credits scroll while the box shows and stop when it hides (by its
// close mark, Escape or otherwise); a click on them opens the web site.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 169;
    static constexpr int kHeight = 121;

    explicit AboutBox(UrlOpener openUrl = {}, QWidget* parent = nullptr);

    ScrollingCredits* credits;
    QLabel* closeMark;

    // The ten credit lines, in the credits' markup.
    static QStringList creditLines();

public slots:
    void onCloseMarkClicked();
    void onCreditsClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UrlOpener openUrl_;
};

}  // namespace quillmark
