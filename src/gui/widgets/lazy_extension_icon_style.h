#pragma once

#include <QProxyStyle>

namespace quillmark {

// The application's style with one economy: the arrows of menu-bar and tool-bar extension
// buttons, which show only when a bar is too narrow for its items, are read from their image
// files when first drawn instead of when each bar is built. Building a menu bar otherwise reads
// them and scans every image-format plugin installed, before the window can first show.
class LazyExtensionIconStyle final : public QProxyStyle {
public:
    // Takes ownership of `base`.
    explicit LazyExtensionIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace quillmark
