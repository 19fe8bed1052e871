#include "shell/bridge.h"

#include <QWidget>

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

void Bridge::attach(const QString& page_id) {
  link_.attach(page_id);
  closing_ = Closing::unasked;
}

void Bridge::detach(const QString& page_id) {
  link_.detach(page_id);
  closing_ = Closing::unasked;
}

void Bridge::invoke(const QString& page_id, const QString& call_id, const QString& name,
                    const QString& args_json) {
  dispatcher_.invoke_handler(name.toStdString(), args_json.toStdString(),
                             responder(page_id, call_id));
}

void Bridge::request(const QString& page_id, const QString& call_id, const QString& name,
                     const QString& args_json) {
  const auto respond = responder(page_id, call_id);
  if (name == "open") return serve(show_open_dialog, window_, args_json, respond);
  if (name == "save") return serve(show_save_dialog, window_, args_json, respond);
  if (name == "message") return serve(show_message, window_, args_json, respond);
  if (name == "confirm") return serve(show_question, window_, args_json, respond);
  if (name == "open-url") return serve(open_in_browser, window_, args_json, respond);
  respond(fail("service `{}` not found", name.toStdString()));
}

void Bridge::guardClose(const QString& page_id) {
  if (link_.is_attached(page_id)) close_guard_ = page_id;
}

void Bridge::answerClose(const QString& page_id, const QString& answer) {
  if (page_id != close_guard_ || closing_ == Closing::unasked) return;
  if (answer == "asking") closing_ = Closing::asking;
  if (answer == "keep") closing_ = Closing::unasked;
  if (answer == "close") {
    closing_ = Closing::allowed;
    window_.close();
  }
}

bool Bridge::may_close() {
  // A page that has not heard the first request is stuck, and must not keep the window open.
  if (closing_ == Closing::allowed || closing_ == Closing::asked) return true;
  if (!link_.is_attached(close_guard_)) return true;
  if (closing_ == Closing::unasked) {
    closing_ = Closing::asked;
    link_.post_to(close_guard_, [](Bridge& bridge) { Q_EMIT bridge.closeRequested(); });
  }
  return false;
}

Dispatcher::Responder Bridge::responder(const QString& page_id, const QString& call_id) const {
  // Answers queue behind the events that their command emitted.
  return [&link = link_, page_id, call_id](Result<std::string> answer) {
    link.post_to(page_id, [call_id, answer = std::move(answer)](Bridge& bridge) {
      if (answer) {
        Q_EMIT bridge.fulfilled(call_id, to_qt(*answer));
      } else {
        Q_EMIT bridge.rejected(call_id, to_qt(answer.error()));
      }
    });
  };
}

}  // namespace kivo::shell
