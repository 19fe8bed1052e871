#include "shell/bridge.h"

#include "json/read.h"
#include "lib/dispatcher.h"
#include "platform/opener.h"
#include "shell/dialogs.h"
#include "shell/page_link.h"
#include "shell/text.h"

namespace kivo::shell {
namespace {

void open_in_browser(QWidget&, const std::string& url, const Dispatcher::Responder& respond) {
  respond(open_url(url).map([] { return json::write(nullptr); }));
}

template <class Args>
void serve(void (*service)(QWidget&, const Args&, const Dispatcher::Responder&), QWidget& window,
           const QString& args_json, const Dispatcher::Responder& respond) {
  const auto args = json::read<Args>(args_json.toStdString());
  if (!args) return respond(fail(args.error()));
  service(window, *args, respond);
}

}  // namespace

Bridge::Bridge(QWidget& window, PageLink& link, Dispatcher& dispatcher)
    : window_(window), link_(link), dispatcher_(dispatcher) {
  link_.connect(this);
}

Bridge::~Bridge() {
  link_.connect(nullptr);
}

void Bridge::invoke(const QString& call_id, const QString& name, const QString& args_json) {
  dispatcher_.invoke_handler(name.toStdString(), args_json.toStdString(), responder(call_id));
}

void Bridge::request(const QString& call_id, const QString& name, const QString& args_json) {
  const auto respond = responder(call_id);
  if (name == "open") return serve(show_open_dialog, window_, args_json, respond);
  if (name == "save") return serve(show_save_dialog, window_, args_json, respond);
  if (name == "message") return serve(show_message, window_, args_json, respond);
  if (name == "confirm") return serve(show_question, window_, args_json, respond);
  if (name == "open-url") return serve(open_in_browser, window_, args_json, respond);
  respond(fail("service `{}` not found", name.toStdString()));
}

Dispatcher::Responder Bridge::responder(const QString& call_id) const {
  // Answers queue behind the events that their command emitted.
  return [&link = link_, call_id](Result<std::string> answer) {
    link.post([call_id, answer = std::move(answer)](Bridge& bridge) {
      if (answer) {
        Q_EMIT bridge.fulfilled(call_id, to_qt(*answer));
      } else {
        Q_EMIT bridge.rejected(call_id, to_qt(answer.error()));
      }
    });
  };
}

}  // namespace kivo::shell
