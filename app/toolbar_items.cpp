/*
 * Turns the shared button table into Qt images and looks up command tips in the built-in strings.
 * Each picture that loads is converted, has its mask grey cleared pixel by pixel and is appended
 * in table order.
 */
#include "app/toolbar_items.h"

#include <iterator>

#include "app/picture_file.h"
#include "panel/control_ids.h"

namespace quorvex::app {
namespace {

constexpr int kMaxPictureSide = 1024;      // larger "pictures" are refused, not decoded
const QRgb kMaskGrey = qRgb(192, 192, 192);  // shows as transparent

}  // namespace

QString ToolTipText(int command) { return QString::fromStdString(BuiltInToolTip(command)); }

std::vector<QImage> LoadToolbarPictures(const QString& folder) {
    std::vector<QImage> pictures;
    for (const ToolbarButton& button : ToolbarButtons()) {
        QImage image = ReadPictureFile(folder + QString::fromUtf8(button.pictureFile), kMaxPictureSide);
        if (image.isNull()) continue;
        // The loop below treats every pixel as a QRgb, so it needs 32 bits with alpha.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Alpha is left out of the comparison: 192,192,192 matches at any opacity, 192,192,193
            // stays.
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0x00FFFFFF) == (kMaskGrey & 0x00FFFFFF)) line[x] = qRgba(0, 0, 0, 0);
        }
        pictures.push_back(image);
    }
    return pictures;
}

}  // namespace quorvex::app
