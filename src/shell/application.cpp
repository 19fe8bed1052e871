#include "shell/application.h"

#include <QApplication>
#include <QLoggingCategory>
#include <clocale>
#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "lib/dispatcher.h"
#include "shell/main_window.h"
#include "shell/page_link.h"
#include "shell/schemes.h"
#include "shell/text.h"

namespace kivo::shell {
namespace {

[[noreturn]] void exit_with_run_failure(std::string_view cause) {
  exit_with_failure(fmt::format("error while running the application: {}", cause));
}

/// Qt would abort on a fatal error, such as a missing display.
void report_qt_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) exit_with_run_failure(message.toStdString());
  std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

void configure_web_engine() {
  // Without a GPU, WebGL2 exists only on the software renderer, which is on the block list.
  QByteArray flags = "--ignore-gpu-blocklist --disable-pinch ";
  // Chromium's sandbox refuses to start as root.
  if (::geteuid() == 0) flags += "--no-sandbox ";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
  // The web view would list its graphics settings on the terminal at every start.
  QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
  register_schemes();
}

/// Returns only when the web view has shut down, which is what stores the page's local storage.
int run_event_loop(const AppContext& context, PageLink& link, Dispatcher& dispatcher, int argc,
                   char** argv) {
  QApplication::setApplicationName(to_qt(config::app_identifier));
  QApplication::setApplicationVersion(to_qt(config::app_version));
  QApplication::setDesktopFileName(to_qt(config::app_identifier));
  const QApplication application(argc, argv);
  // Qt adopts the user's locale, but FFmpeg's numbers always have a decimal point.
  std::setlocale(LC_NUMERIC, "C");

  MainWindow window(context, link, dispatcher);
  window.show();
  return QApplication::exec();
}

}  // namespace

void run(const AppContext& context, int argc, char** argv) {
  // A log line into a closed pipe must not take the user's unsaved work with it.
  std::signal(SIGPIPE, SIG_IGN);
  qInstallMessageHandler(report_qt_message);
  configure_web_engine();

  // Never destroyed: workers may use both until the process is gone.
  PageLink link;
  Dispatcher dispatcher(link);
  try {
    exit_process(run_event_loop(context, link, dispatcher, argc, argv));
  } catch (const std::exception& error) {
    exit_with_run_failure(error.what());
  }
}

}  // namespace kivo::shell
