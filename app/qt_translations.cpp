#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quorvex::app {
namespace {

// One translator for the whole program, installed or not.
QTranslator* ChineseTranslator() {
    static QTranslator* translator = nullptr;
    if (translator == nullptr && QCoreApplication::instance() != nullptr)
        translator = new QTranslator(QCoreApplication::instance());  // lives as long as the application
    return translator;
}

}  // namespace

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool ApplyQtTranslation(bool chinese) {
    QTranslator* translator = ChineseTranslator();
    if (translator == nullptr) return !chinese;
    if (!chinese) {
        QCoreApplication::removeTranslator(translator);
        return true;
    }
    // qtbase holds the message boxes' buttons and the file dialogs.
    if (translator->isEmpty() && !translator->load(QStringLiteral("qtbase_zh_CN"), QtTranslationsFolder()))
        return false;
    // Installing it again would put it first once more; removing first keeps one copy.
    QCoreApplication::removeTranslator(translator);
    return QCoreApplication::installTranslator(translator);
}

}  // namespace quorvex::app
