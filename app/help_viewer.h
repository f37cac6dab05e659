// Help > Help: the short help installed with the program (help/ beside
// res/), in the window's language, in a window of its own that stays open
// beside the main one.
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace quorvex::app {

class HelpViewer final : public QDialog {
    Q_OBJECT
public:
    // Shows file in a window titled title.  The file's "{backups}" and
    // "{language}" are replaced by this computer's backup folder and
    // languageFile, the language file the window reads.
    HelpViewer(const QString& file, const QString& title, const QString& languageFile, QWidget* parent);

    // The help file in folder for the language (English or Chinese).
    static QString HelpFile(const QString& folder, bool chinese);
    // Whether the file could be read.
    bool Loaded() const { return loaded_; }
    QString File() const { return file_; }
    QTextBrowser* Browser() const { return browser_; }

private:
    QString file_;
    QTextBrowser* browser_;
    bool loaded_ = false;
};

}  // namespace quorvex::app
