#pragma once
// The web view "网页框" on the "网页显示" tab. It shows the page file, decoded as GB18030 (the
// page declares no character set), through a scheme of its own that reads the file at every
// load. JavaScript is off, nothing outside that scheme is fetched, and a clicked link opens in
// the system browser, never inside the view. The web engine starts only when the tab is first
// shown; a change of the page while the tab is hidden reloads it when it is shown.

#include <QUrl>
#include <QWidget>
#include <filesystem>

class QWebEngineProfile;
class QWebEngineView;

namespace codelark::app {

class PageView final : public QWidget {
    Q_OBJECT

public:
    /// The scheme must be known before the application object exists: call this first in main().
    static void registerScheme();
    /// Whether a link to `url` may be handed to the system (web and mail addresses only).
    static bool isExternalLink(const QUrl& url);

    PageView(std::filesystem::path pagePath, QWidget* parent = nullptr);
    ~PageView() override;

    /// The page file was rewritten.
    void pageChanged();
    /// The web view, once the tab has been shown (nullptr before).
    QWebEngineView* webView() const { return view_; }
    /// Loads since the start, for tests.
    int loadCount() const { return loads_; }

signals:
    void pageLoaded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ensureView();
    void reload();

    std::filesystem::path pagePath_;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* view_ = nullptr;
    bool stale_ = false;
    int loads_ = 0;
};

}  // namespace codelark::app
