// The web view: the page file shown decoded as GB18030, loaded only while visible, and which
// links may leave the program.

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <fstream>
#include <memory>
#include <optional>

#include "app/page_view.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

using codelark::testing::gb;

namespace {

// The page's text. The callback may come after a timeout: it writes to shared state, never to
// a local of a finished call.
QString pageText(QWebEngineView& view) {
    auto result = std::make_shared<std::optional<QString>>();
    view.page()->toPlainText([result](const QString& t) { *result = t; });
    // On a time-out the empty text makes the caller's comparison fail.
    if (!QTest::qWaitFor([&] { return result->has_value(); }, 30000)) {
        return QString();
    }
    return result->value_or(QString());
}

}  // namespace

class PageViewTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheFileAsGb18030OnlyWhenVisible() {
        codelark::testing::TempDir dir;
        const auto page = dir / "$ide.Html";
        std::ofstream(page, std::ios::binary)
            << gb("<table><tr><td>易语言代码</td></tr></table><a href=http://example.com/>x</a>");

        PageView view(page);
        view.resize(400, 300);
        view.pageChanged();
        QVERIFY(view.webView() == nullptr);  // hidden: the engine has not even started

        QSignalSpy loaded(&view, &PageView::pageLoaded);
        view.show();
        QVERIFY(view.webView() != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0 && loaded.last().at(0).toBool(), 60000);
        QVERIFY(!view.webView()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));

        QTRY_VERIFY_WITH_TIMEOUT(
            pageText(*view.webView()).contains(QString::fromUtf8("易语言代码")), 60000);

        // A change while hidden is loaded when the view is shown again.
        view.hide();
        std::ofstream(page, std::ios::binary) << gb("<p>第二页</p>");
        const int loadsBefore = view.loadCount();
        view.pageChanged();
        QCOMPARE(view.loadCount(), loadsBefore);
        view.show();
        QCOMPARE(view.loadCount(), loadsBefore + 1);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(*view.webView()).contains(QString::fromUtf8("第二页")),
                                 60000);
    }

    void onlyWebAndMailLinksLeaveTheProgram() {
        const std::pair<const char*, bool> cases[] = {
            {"http://example.com/", true},        {"https://example.com/a?b", true},
            {"mailto:someone@example.com", true}, {"file:///etc/passwd", false},
            {"codelark-page:/page", false},       {"javascript:alert(1)", false},
            {"ftp://example.com/", false},        {"", false},
        };
        for (const auto& [url, external] : cases) {
            QCOMPARE(PageView::isExternalLink(QUrl(QString::fromLatin1(url))), external);
        }
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::PageViewTest)
#include "page_view_qtest.moc"
