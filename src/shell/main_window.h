#pragma once

#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "lib/startup.h"
#include "shell/bridge.h"
#include "shell/page.h"
#include "shell/schemes.h"

namespace kivo::shell {

class MainWindow : public QWidget {
 public:
  MainWindow(const AppContext& context, PageLink& link, Dispatcher& dispatcher);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void follow_page_fullscreen();
  void recover_from_page_crashes();

  // Each member must outlive those below it, or the web view crashes on the way out.
  QUrl page_url_;
  AppSchemeHandler app_handler_;
  AssetSchemeHandler asset_handler_;
  QWebEngineProfile profile_;
  Bridge bridge_;
  QWebChannel channel_;
  Page page_;
  QWebEngineView view_;
  bool page_has_loaded_ = false;
  /// From a crash until a page with its bridge has loaded.
  bool is_recovering_ = false;
};

}  // namespace kivo::shell
