#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace codelark::app {

bool installQtChineseTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    // "qt" bundles qtbase and the other modules' translations that are installed.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), directory) &&
        !translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), directory)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace codelark::app
