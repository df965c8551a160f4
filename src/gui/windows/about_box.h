#pragma once

#include <memory>

#include <QDialog>

#include "platform/url_opener.h"

class QToolButton;

namespace Ui {
class AboutBoxForm;
}

namespace quillmark {

class ScrollingCredits;

// The about box: a small borderless window whose face is the scrolling credits over the
// project's picture (its form: about_box.ui), with a close button in the top right corner. It
// shows centred on the window it was opened from. The credits scroll while the box shows and
// stop when it hides (by the close button, Escape or otherwise); a click on them opens the web
// site.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 169;
    static constexpr int kHeight = 121;

    explicit AboutBox(UrlOpener openUrl = {}, QWidget* parent = nullptr);
    ~AboutBox() override;

    ScrollingCredits* credits;
    QToolButton* closeMark;

    // The ten credit lines, in the credits' markup.
    static QStringList creditLines();

public slots:
    void onCloseMarkClicked();
    void onCreditsClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::AboutBoxForm> form_;
    UrlOpener openUrl_;
};

}  // namespace quillmark
