/*
 * Checks that installing the Chinese Qt translations makes Qt's standard dialog buttons and the
 * QScintilla editor's context menu show Chinese text. Each test installs them itself, so neither
 * depends on running after the other, and texts are checked with contains so that added
 * accelerator markers don't fail a check.
 */
#include "app/qt_translations.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "tests/support/qt_test_main.h"

namespace codelark::app {

// The program's questions say 【是】 and 【否】; their buttons must read the same, and so must
// every other text Qt or the editor component draws.
class QtTranslationsTest final : public QObject {
    Q_OBJECT

private slots:
    void standardButtonsSpeakChinese() {
        // The install must report success before any text is checked.
        QVERIFY(installQtChineseTranslations(*QCoreApplication::instance()));
        QMessageBox box(QMessageBox::Question, QStringLiteral("信息："), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        const struct {
            QMessageBox::StandardButton button;
            QString text;
        } boxCases[] = {{QMessageBox::Yes, QStringLiteral("是")},
                        {QMessageBox::No, QStringLiteral("否")},
                        {QMessageBox::Cancel, QStringLiteral("取消")}};
        // Each of Yes, No and Cancel must carry its word; on failure the button's actual text is
        // printed.
        for (const auto& c : boxCases) {
            QVERIFY2(box.button(c.button)->text().contains(c.text),
                     qPrintable(box.button(c.button)->text()));
        }
        // The file dialogs' buttons come from the same place.
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                                 QDialogButtonBox::Ok);
        QVERIFY2(buttons.button(QDialogButtonBox::Save)->text().contains(QStringLiteral("保存")),
                 qPrintable(buttons.button(QDialogButtonBox::Save)->text()));
        QVERIFY(buttons.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("取消")));
        QVERIFY(buttons.button(QDialogButtonBox::Ok)->text().contains(QStringLiteral("确定")));
    }

    // The code view's right-click menu reads as an input box's does.
    void theCodeViewsMenuSpeaksChinese() {
        QVERIFY(installQtChineseTranslations(*QCoreApplication::instance()));
        QsciScintilla editor;
        editor.setText(QStringLiteral("abc"));
        // The menu is held in a unique_ptr so it is deleted when the test ends.
        const std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            // Separators have no text and are left out of the comparison.
            if (!action->isSeparator()) {
                texts << action->text();
            }
        }
        const QStringList lineEditTexts = {QLineEdit::tr("&Undo"),     QLineEdit::tr("&Redo"),
                                           QLineEdit::tr("Cu&t"),      QLineEdit::tr("&Copy"),
                                           QLineEdit::tr("&Paste"),    QLineEdit::tr("Delete"),
                                           QLineEdit::tr("Select All")};
        // The editor's menu must list the same actions, in the same order and with the same
        // translated texts, as a QLineEdit's.
        QCOMPARE(texts, lineEditTexts);
        // Both lists could match in English; requiring a Chinese character shows that the
        // translation really was loaded.
        QVERIFY2(texts.first().contains(QStringLiteral("撤")), qPrintable(texts.join(u'|')));
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::QtTranslationsTest)
#include "qt_translations_qtest.moc"
