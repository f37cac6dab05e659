/*
 * Reads a small HTML page, fills in this computer's paths and shows it above a Close button. The
 * window deletes itself when closed, so it has to be made with new and its pointer is dead
 * afterwards. If the file cannot be opened or is too large, the window still appears, with an
 * empty browser and Loaded() false.
 */
#include "app/help_viewer.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "files/named_sets.h"
#include "files/settings_history.h"
#include "files/update_backup.h"

namespace quorvex::app {
namespace {

constexpr qint64 kMaxHelpBytes = 256 * 1024;  // a help page, not whatever lies there

}  // namespace

HelpViewer::HelpViewer(const QString& file, const QString& title, const QString& languageFile,
                       QWidget* parent)
    : QDialog(parent), file_(file), browser_(new QTextBrowser(this)) {
    setObjectName("HelpViewer");
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setOpenExternalLinks(true);
    QFile source(file);
    // A page of exactly 262144 bytes is still shown; one byte more is not.
    if (source.open(QIODevice::ReadOnly) && source.size() <= kMaxHelpBytes) {
        QString html = QString::fromUtf8(source.read(kMaxHelpBytes));
        // An empty path shows as "?". The path is escaped because it lands inside HTML, where an
        // ampersand in a folder name would be read as markup.
        const auto folder = [](const std::string& path) {
            return (path.empty() ? QString("?") : QDir::toNativeSeparators(QString::fromStdString(path))).toHtmlEscaped();
        };
        html.replace("{backups}", folder(BackupFolder()));
        html.replace("{history}", folder(HistoryFolder()));
        html.replace("{sets}", folder(NamedSetsFolder()));
        html.replace("{language}", QDir::toNativeSeparators(languageFile).toHtmlEscaped());
        browser_->setHtml(html);
        loaded_ = true;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(560, 520);
}

QString HelpViewer::HelpFile(const QString& folder, bool chinese) {
    return QDir(folder).filePath(chinese ? "help/help_zh.html" : "help/help_en.html");
}

}  // namespace quorvex::app
