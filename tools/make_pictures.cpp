// Draws the data pictures of the tool: the six 32 x 32 toolbar bitmaps on
// light grey (the grey shows as transparent on the toolbar), the 179 x 67
// logo with transparent areas, the 32 x 32 window icon and the desktop icons.
//
//   quorvex_pictures <repository root>
//
// writes res/*.bmp, Halviklogo.png, app/icons/quorvex.png and
// packaging/icons/quorvex-<size>.png under the root.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

const QColor kMaskGrey(192, 192, 192);  // the toolbar's transparent colour

// RGB32 keeps no alpha, so whatever a drawing leaves untouched must hold exactly the mask colour
// to vanish on the toolbar.
QImage Canvas() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(kMaskGrey);
    return image;
}

// Paints back to front: blue field, white then red diagonals, white then red upright cross, and
// last the black frame. With the colours swapped, the wide white bars would hide the red ones.
void DrawEnglishFlag(QPainter& p) {
    const QRectF flag(2, 6, 28, 20);
    p.fillRect(flag, QColor(1, 33, 105));
    // The 5-wide diagonals end in the corners and would spill past the field without the clip.
    p.setClipRect(flag);
    p.setPen(QPen(Qt::white, 5));
    p.drawLine(flag.topLeft(), flag.bottomRight());
    p.drawLine(flag.bottomLeft(), flag.topRight());
    p.setPen(QPen(QColor(200, 16, 46), 2));
    p.drawLine(flag.topLeft(), flag.bottomRight());
    p.drawLine(flag.bottomLeft(), flag.topRight());
    p.fillRect(QRectF(13, 6, 6, 20), Qt::white);
    p.fillRect(QRectF(2, 13, 28, 6), Qt::white);
    // The red bars are 3 wide in the middle of the 6-wide white ones: 14.5 to 17.5 within 13 to
    // 19, which leaves 1.5 of white on both sides.
    p.fillRect(QRectF(14.5, 6, 3, 20), QColor(200, 16, 46));
    p.fillRect(QRectF(2, 14.5, 28, 3), QColor(200, 16, 46));
    // The frame lies outside the field, so the clip has to go first.
    p.setClipping(false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // Half a unit outward puts the centre of the 1-wide line at x = 1.5, so it covers 1 to 2 and
    // borders the field that begins at 2.
    p.drawRect(flag.adjusted(-0.5, -0.5, 0.5, 0.5));
}

// A five-pointed star as ten corners 36 degrees apart, alternately at outer and at 0.4 of it from
// the centre.
QPolygonF Star(QPointF centre, qreal outer) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? outer : outer * 0.4;
        // y grows downward, so -90 degrees is straight up: Star({8, 12}, 4.5) begins with its tip
        // at (8, 7.5), and the next corner lies 1.8 from the centre.
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        star << centre + QPointF(r * qCos(a), r * qSin(a));
    }
    return star;
}

void DrawChineseFlag(QPainter& p) {
    const QRectF flag(2, 6, 28, 20);
    p.fillRect(flag, QColor(222, 41, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 222, 0));
    p.drawPolygon(Star({8, 12}, 4.5));
    p.drawPolygon(Star({14, 8.5}, 1.4));
    p.drawPolygon(Star({16, 11}, 1.4));
    p.drawPolygon(Star({16, 14.5}, 1.4));
    p.drawPolygon(Star({14, 17}, 1.4));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(flag.adjusted(-0.5, -0.5, 0.5, 0.5));
}

// Has to run before DrawArrow, whose arrow overlaps the disk's right edge at x = 22.5.
void DrawDisk(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(QRectF(3.5, 9.5, 19, 19));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 9.5, 11, 7));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(8.5, 21.5, 9, 7));
}

// Arrow on the disk's right: outward (leaving the disk) or inward.
void DrawArrow(QPainter& p, bool outward) {
    QPolygonF arrow;
    if (outward) {
        // Tail on the disk at x = 19, tip at x = 31.
        arrow << QPointF(19, 14) << QPointF(25, 14) << QPointF(25, 9) << QPointF(31, 16)
              << QPointF(25, 23) << QPointF(25, 18) << QPointF(19, 18);
    } else {
        // Tail at the picture's right edge, tip at (21, 6.5) over the disk's side.
        arrow << QPointF(31, 3) << QPointF(31, 8) << QPointF(26, 8) << QPointF(26, 13)
              << QPointF(21, 6.5) << QPointF(26, 0) << QPointF(26, 3);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(outward ? QColor(0, 170, 0) : QColor(230, 140, 0));
    p.drawPolygon(arrow);
}

void DrawRestore(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 120, 0), 4, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, counter-clockwise from three o'clock: from 100
    // degrees, just left of the top, through 290 to 390, which is 30. The open 70 degrees are at
    // the upper right.
    p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 120, 0));
    // The head covers the arc's start and points right, into the gap.
    p.drawPolygon(QPolygonF() << QPointF(10, 2) << QPointF(18, 8) << QPointF(9, 13));
}

void DrawExit(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(140, 82, 30));
    p.drawRect(QRectF(5.5, 3.5, 14, 26));
    p.setBrush(QColor(255, 215, 0));
    p.drawEllipse(QPointF(16, 17), 1.5, 1.5);
    p.setBrush(QColor(200, 0, 0));
    p.drawPolygon(QPolygonF() << QPointF(18, 14) << QPointF(24, 14) << QPointF(24, 9)
                              << QPointF(31, 16) << QPointF(24, 23) << QPointF(24, 18)
                              << QPointF(18, 18));
}

bool SaveBitmap(const QString& path, const std::function<void(QPainter&)>& draw) {
    QImage image = Canvas();
    {
        // The painter has to end before the image is saved, hence the inner block.
        QPainter p(&image);
        draw(p);
    }
    return image.save(path, "BMP");
}

// "Quorvex" lettering on a rounded band; everything outside the band is transparent.
QImage Logo() {
    QImage image(179, 67, QImage::Format_ARGB32);
    // A QImage made by size has uninitialised pixels, so even the transparent ground must be
    // filled in.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Runs from y = 8 to 58, the band's own top and bottom.
    QLinearGradient band(0, 8, 0, 58);
    band.setColorAt(0, QColor(255, 150, 20));
    band.setColorAt(1, QColor(200, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(4, 8, 171, 50), 14, 14);
    QFont font("DejaVu Sans");
    font.setPixelSize(34);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 8, 171, 50), Qt::AlignCenter, "Quorvex");
    return image;
}

// Drawn on a 32-unit grid, scaled to size pixels.
QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is in grid units, the font too: at size 16 the factor is 0.5 and the
    // 22-pixel letter comes out 11 pixels high.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 100, 10));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    QFont font("DejaVu Sans");
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, "Q");
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvex_pictures <repository root>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds for a folder that exists, so the tool can be run again over its own
    // output.
    if (!root.mkpath("res") || !root.mkpath("app/icons") || !root.mkpath("packaging/icons")) {
        std::fprintf(stderr, "quorvex_pictures: cannot create the output folders\n");
        return 1;
    }
    // ImportData.bmp is shown on the Export Data button and ExportData.bmp on
    // the Import Data button, so each carries the arrow of the button it sits on.
    struct Picture {
        const char* file;
        std::function<void(QPainter&)> draw;
    } pictures[] = {
        {"English.bmp", DrawEnglishFlag},
        {"Chinese.bmp", DrawChineseFlag},
        {"ImportData.bmp", [](QPainter& p) { DrawDisk(p); DrawArrow(p, true); }},
        {"ExportData.bmp", [](QPainter& p) { DrawDisk(p); DrawArrow(p, false); }},
        {"Restore.bmp", DrawRestore},
        {"Exit.bmp", DrawExit},
    };
    bool ok = true;
    // The save stands left of &&, so the remaining pictures are still written after one has
    // failed, and ok remembers the failure.
    for (const auto& picture : pictures)
        ok = SaveBitmap(root.filePath(QString("res/") + picture.file), picture.draw) && ok;
    ok = Logo().save(root.filePath("Halviklogo.png"), "PNG") && ok;
    ok = Icon(32).save(root.filePath("app/icons/quorvex.png"), "PNG") && ok;
    // The desktop menu's icon at the sizes of the hicolor theme.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok = Icon(size).save(root.filePath(QString("packaging/icons/quorvex-%1.png").arg(size)), "PNG") && ok;
    if (!ok) {
        std::fprintf(stderr, "quorvex_pictures: a picture could not be written\n");
        return 1;
    }
    return 0;
}
