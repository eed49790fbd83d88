#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs, the edit menus of
// the input boxes and of the code view) in Chinese, as every other text of the program is,
// whatever the system's locale.

class QCoreApplication;

namespace codelark::app {

/// Loads the Chinese translations that the distribution ships for Qt into the application;
/// false when they are not installed (the standard texts then stay English).
bool installQtChineseTranslations(QCoreApplication& application);

}  // namespace codelark::app
