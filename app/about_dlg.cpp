/*
 * Lays out a fixed-size dialog by hand from labels, an OK button and a clickable address. The
 * constructor picks the words once for the given language, makes the controls as children of the
 * dialog, which then deletes them, and keeps the pointers that Control() later hands out by
 * number. A left click on the address goes from LinkLabel's signal to OpenWebAddress(), which
 * hands the URL to the desktop.
 */
#include "app/about_dlg.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "app/app_settings.h"
#include "app/presenter/about_texts.h"
#include "i18n/language_file.h"
#include "link/hid_library.h"

namespace quorvex::app {
namespace {
constexpr int kUnit = 2;  // pixels per dialog unit

// Units(179, 8, 37, 16) gives x 358, y 16, width 74 and height 32 in pixels, so the OK button ends
// at 432 of the 438 pixels across.
QRect Units(int x, int y, int w, int h) { return QRect(x * kUnit, y * kUnit, w * kUnit, h * kUnit); }
}  // namespace

// The click counts on release and only inside the label: a press that slides off before the button
// comes up opens nothing.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

CAboutDlg::CAboutDlg(HidLibrary& hid, QWidget* parent, const LanguageFile* texts) : QDialog(parent) {
    // Stands in for a null texts, so that AboutTextsOf() has an object to read in either case.
    static const LanguageFile kNoTexts;
    const AboutTexts words = AboutTextsOf(texts != nullptr ? *texts : kNoTexts, hid);
    setWindowTitle(QString::fromStdString(words.title));
    setFixedSize(219 * kUnit, 60 * kUnit);  // a row below the link for the HID library

    product_ = new QLabel(kProductName, this);
    product_->setTextFormat(Qt::PlainText);  // no mnemonic or markup processing
    product_->setGeometry(Units(57, 11, 67, 8));

    programVersion_ = new QLabel(QString::fromStdString(words.version), this);
    programVersion_->setObjectName("ProgramVersion");
    programVersion_->setTextFormat(Qt::PlainText);
    programVersion_->setGeometry(Units(125, 11, 52, 8));

    copyright_ = new QLabel(kCopyrightLine, this);
    copyright_->setTextFormat(Qt::PlainText);
    copyright_->setGeometry(Units(1, 25, 215, 8));

    auto* ok = new QPushButton(QString::fromStdString(words.ok), this);
    ok->setGeometry(Units(179, 8, 37, 16));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok_ = ok;

    link_ = new LinkLabel(kMakerWebAddress, this);
    link_->setTextFormat(Qt::PlainText);
    link_->setGeometry(Units(55, 39, 116, 10));  // the whole address in the link font
    QFont linkFont("Arial");
    // A pixel size, not a point size, because the geometry is in pixels too: 16 fits the label's
    // 20 at whatever screen resolution.
    linkFont.setPixelSize(16);
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    linkFont.setStyleHint(QFont::SansSerif);
    link_->setFont(linkFont);
    QPalette linkPalette = link_->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 50, 255));
    link_->setPalette(linkPalette);
    link_->setCursor(Qt::PointingHandCursor);  // only over the address
    connect(link_, &LinkLabel::clicked, this, &CAboutDlg::OpenWebAddress);

    version_ = new QLabel(QString::fromStdString(words.library), this);
    version_->setObjectName("1000");
    QFont small = version_->font();
    small.setPixelSize(10);
    version_->setFont(small);
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version_->setGeometry(Units(110, 50, 106, 8));  // its own row: the link takes the width

    ok->setFocus();
}

// Null for an unknown id. The program version label has no id and is reached through
// ProgramVersion().
QWidget* CAboutDlg::Control(int id) const {
    switch (id) {
    case kProduct: return product_;
    case kCopyright: return copyright_;
    case kLink: return link_;
    case kLibraryVersion: return version_;
    case kOk: return ok_;
    default: return nullptr;
    }
}

void CAboutDlg::OpenWebAddress() {
    // A browser that cannot be started changes nothing here.
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(kMakerWebAddress)));
}

}  // namespace quorvex::app
