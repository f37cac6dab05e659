#include "app/deferred_icon_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <optional>

namespace quorvex::app {
namespace {

// Asks the style for its icon the first time anything needs the pixels.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap icon, Qt::LayoutDirection direction)
        : style_(style), icon_(icon) {
        option_.direction = direction;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

private:
    const QIcon& Icon() {
        if (!built_) built_ = style_ ? style_->standardIcon(icon_, &option_) : QIcon();
        return *built_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap icon_;
    QStyleOption option_;  // the arrow points the other way right to left
    std::optional<QIcon> built_;
};

bool Deferred(QStyle::StandardPixmap icon) {
    return icon == QStyle::SP_ToolBarHorizontalExtensionButton || icon == QStyle::SP_ToolBarVerticalExtensionButton;
}

}  // namespace

DeferredIconStyle::DeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // Only the arrows, whose pixels Qt always has: every other icon is asked
    // for when it is about to be shown, and whether it exists is an answer.
    if (Deferred(icon)) {
        const Qt::LayoutDirection direction =
            option != nullptr ? option->direction
                              : (widget != nullptr ? widget->layoutDirection() : QGuiApplication::layoutDirection());
        return QIcon(new DeferredIconEngine(baseStyle(), icon, direction));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void UseDeferredIconStyle() {
    if (qobject_cast<DeferredIconStyle*>(QApplication::style()) != nullptr) return;
    // A base of its own: the application's present style is deleted when replaced.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (base == nullptr) return;
    QApplication::setStyle(new DeferredIconStyle(base));
}

}  // namespace quorvex::app
