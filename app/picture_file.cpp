#include "app/picture_file.h"

#include <QFileInfo>
#include <QImageReader>

namespace quorvex::app {
namespace {

QImage ReadWith(QImageReader& reader, int maxSide) {
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > maxSide || size.height() > maxSide) return {};
    return reader.read();
}

}  // namespace

QImage ReadPictureFile(const QString& path, int maxSide) {
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!format.isEmpty()) {
        QImageReader byName(path, format);
        byName.setDecideFormatFromContent(false);
        // Only a plug-in named by the format may answer; without this every
        // plug-in is loaded and asked before Qt's own BMP and PNG readers.
        byName.setAutoDetectImageFormat(false);
        const QImage picture = ReadWith(byName, maxSide);
        if (!picture.isNull()) return picture;
    }
    QImageReader byContent(path);
    return ReadWith(byContent, maxSide);
}

}  // namespace quorvex::app
