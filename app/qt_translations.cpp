#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace codelark::app {

namespace {

// The editor component ships no Chinese texts of its own. Its menu's texts are the very ones
// of a line edit's menu ("&Undo", "Cu&t", "Select All", ...), so they are looked up there, in
// Qt's translations: the code view's menu reads as the find boxes' menus do.
class EditorMenuTexts final : public QTranslator {
public:
    EditorMenuTexts(const QTranslator& qt, QObject* parent) : QTranslator(parent), qt_(qt) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (context == nullptr || std::strcmp(context, "QsciScintilla") != 0) {
            return {};
        }
        return qt_.translate("QLineEdit", sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator& qt_;
};

}  // namespace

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
    QCoreApplication::installTranslator(new EditorMenuTexts(*translator, &application));
    return true;
}

}  // namespace codelark::app
