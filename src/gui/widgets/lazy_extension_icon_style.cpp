/*
 * Defers loading the arrow icons of tool-bar and menu-bar extension buttons. When standardIcon is
 * asked for one of the two extension pixmaps without a style option, it returns an icon whose
 * engine holds only the base style and the pixmap id. The first paint, size query or pixmap
 * request makes the engine ask that base style for the real icon. The engine keeps that icon in a
 * Source shared by all its copies, so the load happens once however often Qt copies the icon.
 * Every other request passes straight to QProxyStyle.
 */
#include "widgets/lazy_extension_icon_style.h"

#include <memory>
#include <optional>

#include <QIconEngine>
#include <QPointer>

namespace quillmark {
namespace {

// An icon that asks its style for the real one the first time it is drawn or measured.
class DeferredIconEngine final : public QIconEngine {
public:
    // The style is cast to non-const only so it can sit in a QPointer, which becomes null if the
    // style is deleted before the icon is first used.
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap icon)
        : source_(
              std::make_shared<Source>(Source{const_cast<QStyle*>(style), icon, std::nullopt})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // QIcon::pixmap takes the scale as its device pixel ratio, so high-density requests keep
        // their ratio.
        return loaded().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return loaded().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // The copy shares source_, so an icon loaded through any clone is loaded for all of them.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct Source {
        QPointer<QStyle> style;
        QStyle::StandardPixmap icon;
        std::optional<QIcon> loaded;
    };

    // Loads at most once: if the style is already gone, an empty QIcon is stored, so later calls
    // return it without asking again.
    QIcon& loaded() {
        if (!source_->loaded) {
            source_->loaded =
                source_->style ? source_->style->standardIcon(source_->icon) : QIcon();
        }
        return *source_->loaded;
    }

    // Shared by the copies, so the files are read once.
    std::shared_ptr<Source> source_;
};

}  // namespace

LazyExtensionIconStyle::LazyExtensionIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon LazyExtensionIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                           const QWidget* widget) const {
    // Only requests without a style option are deferred; requests with an option keep the base
    // style's usual behaviour.
    if ((icon == SP_ToolBarHorizontalExtensionButton ||
         icon == SP_ToolBarVerticalExtensionButton) &&
        option == nullptr) {
        // The engine asks baseStyle(), not this proxy, so loading the real icon does not come back
        // through this override and get deferred again.
        return QIcon(new DeferredIconEngine(baseStyle(), icon));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace quillmark
