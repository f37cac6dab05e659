// The application's style with the toolbar extension arrows built on first
// use: Qt's menu bar and toolbar ask for them as they are made, and building
// them then loads and asks every image plug-in, though the arrows show only
// when the bar overflows.
#pragma once

#include <QProxyStyle>

namespace quorvex::app {

class DeferredIconStyle final : public QProxyStyle {
    Q_OBJECT
public:
    explicit DeferredIconStyle(QStyle* base);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};

// Makes DeferredIconStyle, over the style the application has, its style,
// once; call before the first menu bar or toolbar is made.
void UseDeferredIconStyle();

}  // namespace quorvex::app
