// Reading the window's pictures from their files.
#pragma once

#include <QImage>
#include <QString>

namespace quorvex::app {

// The picture at path, decoded by the format its name gives (BMP and PNG
// Qt decodes itself, without loading and asking every image plug-in, which
// costs the start-up more than the decoding); a file whose content is of
// another format is read the probing way.  A null image when the file is
// missing, unreadable, empty or larger than maxSide pixels on a side.
QImage ReadPictureFile(const QString& path, int maxSide);

}  // namespace quorvex::app
