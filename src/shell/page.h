#pragma once

#include <QSet>
#include <QWebEnginePage>

namespace kivo::shell {

/// The application's page. The bridge reaches every local file, so it never shows another origin.
class Page : public QWebEnginePage {
 public:
  Page(QWebEngineProfile& profile, QUrl home);

  /// Gives the page's script to the web view (again).
  void install_script();

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

 private:
  QUrl home_;
  QSet<QString> reported_errors_;
};

}  // namespace kivo::shell
