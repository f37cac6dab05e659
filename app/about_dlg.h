// The About box: product name, the program's version, copyright line, the
// maker's web address as a link that opens in the browser, and the HID
// library version.
#pragma once

#include <QDialog>
#include <QLabel>

namespace quorvex {
class HidLibrary;
class LanguageFile;
}

namespace quorvex::app {

// A label that reports a left click on itself.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    // The words in texts' language (English without texts, or for keys it lacks).
    CAboutDlg(HidLibrary& hid, QWidget* parent, const LanguageFile* texts = nullptr);

    // The box's controls, numbered as its template numbers them.
    enum ControlId {
        kProduct = 1060,
        kCopyright = 1061,
        kLink = 1059,
        kLibraryVersion = 1000,
        kOk = 1,
    };
    QWidget* Control(int id) const;
    // "Version " and the version quorvex --version prints.
    QLabel* ProgramVersion() const { return programVersion_; }

private:
    void OpenWebAddress();

    QLabel* product_;
    QLabel* programVersion_;
    QLabel* copyright_;
    LinkLabel* link_;
    QLabel* version_;
    QWidget* ok_;
};

}  // namespace quorvex::app
