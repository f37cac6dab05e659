// The logo of the picture control kLogo.
#pragma once

#include <QImage>
#include <QString>

namespace quorvex::app {

// The logo file composited over opaque black (transparent parts turn black),
// at its own size; a null image when the file is missing, unreadable, empty
// or larger than 2048 pixels on a side.
QImage LoadLogoOverBlack(const QString& path);
// Registers the built-in pictures (logo, window icon); safe to call again.
void EnsureResources();
// The logo built into the program, with its transparent background.
QImage BuiltInLogo();

}  // namespace quorvex::app
