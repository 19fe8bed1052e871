#include "shell/main_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>

#include "shell/text.h"

namespace kivo::shell {
namespace {

QUrl page_url_of(const AppContext& context) {
  const std::string_view server = context.page.dev_server_url;
  return QUrl(server.empty() ? app_root : to_qt(server)).resolved(to_qt(context.window.page));
}

QIcon to_icon(const WindowIcon& icon) {
  const QImage image(icon.pixels.front().data(), WindowIcon::side_px, WindowIcon::side_px,
                     QImage::Format_RGBA8888);
  return QPixmap::fromImage(image);
}

}  // namespace

MainWindow::MainWindow(const AppContext& context, PageLink& link, Dispatcher& dispatcher)
    : page_url_(page_url_of(context)),
      app_handler_(context.page.files),
      asset_handler_(page_url_),
      profile_(to_qt(context.window.label)),
      bridge_(*this, link, dispatcher),
      page_(profile_, page_url_) {
  setWindowTitle(to_qt(context.window.title));
  setWindowIcon(to_icon(context.icon));
  resize(context.window.width_px, context.window.height_px);

  profile_.installUrlSchemeHandler(app_scheme, &app_handler_);
  profile_.installUrlSchemeHandler(asset_scheme, &asset_handler_);
  channel_.registerObject("bridge", &bridge_);
  page_.setWebChannel(&channel_);
  follow_page_fullscreen();
  recover_from_page_crashes();

  view_.setPage(&page_);
  view_.setContextMenuPolicy(Qt::NoContextMenu);
  view_.setAcceptDrops(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(&view_);
  view_.load(page_url_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (bridge_.may_close()) return event->accept();
  event->ignore();
}

void MainWindow::follow_page_fullscreen() {
  // Leaving on Escape is a browser's doing; the web view leaves it to us.
  auto* escape = new QShortcut(Qt::Key_Escape, this);
  escape->setEnabled(false);
  connect(escape, &QShortcut::activated, this,
          [this] { page_.triggerAction(Page::ExitFullScreen); });

  connect(&page_, &Page::fullScreenRequested, this,
          [this, escape](QWebEngineFullScreenRequest request) {
            request.accept();
            escape->setEnabled(request.toggleOn());
            // Only this flag changes, so a maximised window comes back maximised.
            setWindowState(windowState().setFlag(Qt::WindowFullScreen, request.toggleOn()));
          });
}

void MainWindow::recover_from_page_crashes() {
  connect(&page_, &Page::loadFinished, this, [this](bool loaded) {
    if (!loaded || !is_recovering_) {
      page_has_loaded_ |= loaded;
      return;
    }
    // Now and then the web view's new process loads the page without the page's script, and so
    // without its bridge; it gets the script only when it is given again.
    page_.runJavaScript("typeof window.kivo", [this](const QVariant& type) {
      if (type.toString() != "undefined") {
        is_recovering_ = false;
        page_has_loaded_ = true;
        return;
      }
      qWarning("The page came without its bridge; loading it again");
      page_.install_script();
      view_.load(page_url_);
    });
  });
  connect(&page_, &Page::renderProcessTerminated, this, [this](auto, int exit_code) {
    if (!page_has_loaded_) qFatal("the web view ended with code %d while starting", exit_code);
    qWarning("The web view ended with code %d; loading the page again", exit_code);
    page_has_loaded_ = false;
    is_recovering_ = true;
    // The page had no time to say that it is going; an empty id is no page.
    bridge_.attach({});
    QTimer::singleShot(0, this, [this] { view_.load(page_url_); });
  });
}

}  // namespace kivo::shell
