#include "app/toolbar_items.h"

#include <QImageReader>
#include <iterator>

#include "panel/control_ids.h"

namespace quorvex::app {
namespace {

constexpr ToolbarButton kButtons[] = {
    {"English.bmp", ids::kCmdEnglish},
    {"Chinese.bmp", ids::kCmdChinese},
    {"ImportData.bmp", ids::kCmdExportData},
    {"ExportData.bmp", ids::kCmdImportData},
    {"Restore.bmp", ids::kCmdRestore},
    {"Exit.bmp", ids::kCmdExit},
};

// The string table: a prompt line, a line break, the tip.  The language
// file's tips replace these once a language is applied.
struct StringEntry {
    int id;
    const char* text;
};
constexpr StringEntry kStringTable[] = {
    {ids::kCmdEnglish, "Switch the texts to English\nShow the texts in English"},
    {ids::kCmdChinese, "Switch the texts to Chinese\nShow the texts in Chinese"},
    {ids::kCmdExportData, "Save the panel's selections to a file\nSave the panel's settings to a parameter file"},
    {ids::kCmdImportData, "Load the panel's selections from a file\nLoad the panel's settings from a parameter file"},
    {ids::kCmdRestore, "Write the default parameters to the ESC\nRestore Default Data: write the factory settings of this kind to the ESC"},
    {ids::kCmdExit, "Quit the application\nClose the program"},
};

constexpr int kMaxTipLength = 79;          // the tip field holds 80 characters with the terminator
constexpr int kMaxPictureSide = 1024;      // larger "pictures" are refused, not decoded
const QRgb kMaskGrey = qRgb(192, 192, 192);  // shows as transparent

}  // namespace

std::span<const ToolbarButton> ToolbarButtons() { return kButtons; }

QString ToolTipText(int command) {
    if (command == 0) return {};
    for (const StringEntry& entry : kStringTable) {
        if (entry.id != command) continue;
        QString text = QString::fromUtf8(entry.text);
        const qsizetype lineBreak = text.indexOf('\n');
        if (lineBreak >= 0) text = text.mid(lineBreak + 1);
        return text.left(kMaxTipLength);
    }
    return {};
}

std::vector<QImage> LoadToolbarPictures(const QString& folder) {
    std::vector<QImage> pictures;
    for (const ToolbarButton& button : kButtons) {
        QImageReader reader(folder + QString::fromUtf8(button.pictureFile));
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) continue;
        QImage image = reader.read();
        if (image.isNull()) continue;
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0x00FFFFFF) == (kMaskGrey & 0x00FFFFFF)) line[x] = qRgba(0, 0, 0, 0);
        }
        pictures.push_back(image);
    }
    return pictures;
}

}  // namespace quorvex::app
