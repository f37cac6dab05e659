#include "app/logo_picture.h"

#include <QPainter>

#include "app/picture_file.h"

// The resources live in a static library: register them once before use.
static void RegisterResources() { Q_INIT_RESOURCE(quorvex_resources); }

namespace quorvex::app {
namespace {
constexpr int kMaxLogoSide = 2048;
}

QImage LoadLogoOverBlack(const QString& path) {
    const QImage picture = ReadPictureFile(path, kMaxLogoSide);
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
