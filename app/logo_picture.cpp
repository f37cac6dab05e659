/*
 * Supplies the logo either from a file, checked for size and flattened onto black, or from the
 * program's resources, which are registered on first use so that the ":/" path can be found.
 */
#include "app/logo_picture.h"

#include <QImageReader>
#include <QPainter>

// The resources live in a static library: register them once before use.
static void RegisterResources() { Q_INIT_RESOURCE(quorvex_resources); }

namespace quorvex::app {
namespace {
constexpr int kMaxLogoSide = 2048;
}

QImage LoadLogoOverBlack(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // The size is asked for before decoding, so an oversized picture is turned away without being
    // loaded: 2048 x 2048 passes, 2049 x 10 does not.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxLogoSide || size.height() > kMaxLogoSide)
        return {};
    const QImage picture = reader.read();
    if (picture.isNull()) return {};
    QImage screen(picture.size(), QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    painter.drawImage(0, 0, picture);
    return screen;
}

void EnsureResources() {
    static const bool registered = [] {
        RegisterResources();
        return true;
    }();
    (void)registered;
}

QImage BuiltInLogo() {
    EnsureResources();
    return QImage(":/quorvex/logo.png");
}

}  // namespace quorvex::app
