/*
 * Shows the page file in a web view that is built on first show with a profile of its own, created
 * without a storage name. The profile's scheme handler reads the file afresh on each request, and
 * its interceptor blocks every request outside that scheme, data and about. LocalPage keeps
 * navigation inside the view and hands clicked outside links to the system. Each reload asks for a
 * URL with a new serial, so the engine sees a new address every time. pageChanged only marks a
 * hidden view stale, and showEvent reloads it later.
 */
#include "app/page_view.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace codelark::app {

namespace {

const QByteArray kScheme = QByteArrayLiteral("codelark-page");
const QString kPagePath = QStringLiteral("/page");

// The serial in the query only makes each load's URL differ: serial 3 gives path /page with query
// n=3, and the handler ignores the query.
QUrl pageUrl(int serial) {
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setPath(kPagePath);
    url.setQuery(QStringLiteral("n=%1").arg(serial));
    return url;
}

// Serves the page file's bytes as they are on disk now, as GB18030 HTML.
class PageSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    PageSchemeHandler(QString file, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), file_(std::move(file)) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        QFile file(file_);
        // Any path but /page, or a file that cannot be opened, fails as not found; every serial
        // gets the file as it is at that moment.
        if (job->requestUrl().path() != kPagePath || !file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // Parented to the job, so the buffer stays alive while the engine reads the reply and goes
        // with the job.
        auto* buffer = new QBuffer(job);
        buffer->setData(file.readAll());
        buffer->open(QIODevice::ReadOnly);
        job->reply(QByteArrayLiteral("text/html;charset=GB18030"), buffer);
    }

private:
    QString file_;
};

// The page is local: nothing is fetched from anywhere else (images, frames, style sheets).
class LocalOnlyInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        // about is let through for the blank page a new view starts on; http, https, file and
        // every other scheme are blocked.
        const bool local = scheme == QLatin1String(kScheme) || scheme == QLatin1String("data") ||
                           scheme == QLatin1String("about");
        info.block(!local);
    }
};

void openExternally(const QUrl& url) {
    if (PageView::isExternalLink(url)) {
        QDesktopServices::openUrl(url);
    }
}

// Catches the first navigation of a window that a link asked for, and hands it to the system.
class LinkCatcherPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // This page exists only to learn where the new window would go: refusing stops the load, and
    // the page deletes itself once control returns to the event loop.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        openExternally(url);
        deleteLater();
        return false;
    }
};

class LocalPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // A click that differs from the current URL only in its fragment, such as #top on the page
        // with n=2, stays in the view. Any other clicked link is refused, and only a main-frame
        // one is passed on to the system.
        if (type == NavigationTypeLinkClicked) {
            const bool sameDocument = url.matches(this->url(), QUrl::RemoveFragment);
            if (!sameDocument && isMainFrame) {
                openExternally(url);
            }
            return sameDocument;
        }
        // Navigations other than clicks, such as the reloads from setUrl, load only this program's
        // scheme or about.
        return url.scheme() == QLatin1String(kScheme) || url.scheme() == QLatin1String("about");
    }

    // Asked for by links that want a new window; parented to this page, so it is freed with it at
    // the latest.
    QWebEnginePage* createWindow(WebWindowType) override {
        return new LinkCatcherPage(profile(), this);
    }
};

}  // namespace

void PageView::registerScheme() {
    // An unknown name gives back a scheme whose name does not match, so a second call registers
    // nothing.
    if (QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme) {
        return;
    }
    QWebEngineUrlScheme scheme(kScheme);
    // Path syntax takes URLs with no host part, as pageUrl builds them.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool PageView::isExternalLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

PageView::PageView(std::filesystem::path pagePath, QWidget* parent)
    : QWidget(parent), pagePath_(std::move(pagePath)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

PageView::~PageView() {
    // The page must go before its profile.
    delete view_;
    view_ = nullptr;
    delete profile_;
}

void PageView::ensureView() {
    if (view_ != nullptr) {
        return;
    }
    profile_ = new QWebEngineProfile(this);  // off the record: nothing is kept on disk
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    profile_->installUrlSchemeHandler(
        kScheme, new PageSchemeHandler(QString::fromStdU16String(pagePath_.u16string()), profile_));
    profile_->setUrlRequestInterceptor(new LocalOnlyInterceptor(profile_));

    view_ = new QWebEngineView(this);
    // Parented to the view, so deleting the view in the destructor also deletes the page before
    // the profile.
    auto* page = new LocalPage(profile_, view_);
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setDefaultTextEncoding(QStringLiteral("GB18030"));
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    connect(view_, &QWebEngineView::loadFinished, this, &PageView::pageLoaded);
    layout()->addWidget(view_);  // a new view shows "about:blank"
}

void PageView::pageChanged() {
    stale_ = true;
    // While hidden, the page is only marked; the load happens in showEvent.
    if (isVisible()) {
        reload();
    }
}

void PageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ensureView();
    // On show, nothing is loaded unless pageChanged marked the page; until then the view keeps its
    // blank page.
    if (stale_) {
        reload();
    }
}

void PageView::reload() {
    ensureView();
    stale_ = false;
    // Counted before use, so the first load asks for n=1 and loadCount equals the number of loads
    // asked for.
    ++loads_;
    view_->setUrl(pageUrl(loads_));
}

}  // namespace codelark::app
