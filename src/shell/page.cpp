/*
 * Configures the web page that the application runs in, gives it its script, and limits where it
 * may navigate and what it prints.
 */
#include "shell/page.h"

#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "shell/page_script.h"
#include "shell/schemes.h"

namespace kivo::shell {

Page::Page(QWebEngineProfile& profile, QUrl home)
    : QWebEnginePage(&profile), home_(std::move(home)) {
  settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
  settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  install_script();
}

void Page::install_script() {
  // Cleared first, so that a repeated call replaces the script and does not leave two to run.
  scripts().clear();
  scripts().insert(make_page_script());
}

bool Page::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  // Only scheme and authority are compared, so paths and queries may differ from `home_`. The
  // frame flag is ignored: frames inside the page are held to the same origin.
  return same_origin(url, home_);
}

void Page::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                    int, const QString&) {
  // Only errors reach the terminal, each once: the preview may repeat one on every frame.
  constexpr qsizetype max_reported = 100;
  // The limit also bounds the set, which would otherwise grow with messages that differ each time.
  if (level != ErrorMessageLevel || reported_errors_.size() >= max_reported) return;
  if (reported_errors_.contains(message)) return;
  reported_errors_.insert(message);
  qWarning("[Page] %s", qUtf8Printable(message));
}

}  // namespace kivo::shell
