/*
 * Answers the page's calls and decides when the window may close. Each call goes to the dispatcher
 * or a dialog with a responder, which posts the answer back through the link under the caller's
 * page and call ids. Closing is a state machine in `closing_`: `may_close` has the page asked
 * first, and a native box asks when the page stays silent and has unsaved changes. Attaching or
 * detaching a page sets that machine back to its start.
 */
#include "shell/bridge.h"

#include <QTimer>
#include <QWidget>
#include <chrono>

#include "json/read.h"
#include "lib/dispatcher.h"
#include "platform/opener.h"
#include "shell/dialogs.h"
#include "shell/page_link.h"
#include "shell/text.h"

namespace kivo::shell {
namespace {

/// How long the page may take to hear a request to close before the window asks in its place.
constexpr auto page_answer_time = std::chrono::seconds(1);

void open_in_browser(QWidget&, const std::string& url, const Dispatcher::Responder& respond) {
  respond(open_url(url).map([] { return json::write(nullptr); }));
}

// `Args` is deduced from the service's own signature, so the JSON is read as what that service
// takes: `FileDialogOptions` for `show_open_dialog`, a string for `show_message`. Arguments that
// cannot be read are answered with the error, and the service does not run.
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
  // The link outlives this object and would go on queueing deliveries to it.
  link_.connect(nullptr);
}

// `close_guard_` is left as it is: a former page's id no longer matches the attached one, so the
// window closes unasked until the new page calls `guardClose`.
void Bridge::attach(const QString& page_id) {
  link_.attach(page_id);
  forget_close_request();
  unsaved_changes_.reset();
}

void Bridge::detach(const QString& page_id) {
  link_.detach(page_id);
  forget_close_request();
  unsaved_changes_.reset();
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

void Bridge::setUnsavedChanges(const QString& page_id, const QString& question_json) {
  if (!link_.is_attached(page_id)) return;
  auto question = json::read<std::optional<CloseQuestion>>(question_json.toStdString());
  // Unreadable text leaves the earlier question in force; only a JSON null clears it.
  if (!question) return qWarning("The page's question: %s", question.error().c_str());
  unsaved_changes_ = std::move(*question);
}

QString Bridge::hearClose(const QString& page_id) {
  if (page_id != close_guard_) return {};
  if (closing_ != Closing::asked && closing_ != Closing::asking_natively) return {};
  // The page can ask now, better than the window can.
  closing_ = Closing::asking;
  if (native_question_) native_question_->reject();
  return saves_first_ ? "save" : "ask";
}

void Bridge::answerClose(const QString& page_id, const QString& answer) {
  if (page_id != close_guard_ || closing_ != Closing::asking) return;
  if (answer == "keep") closing_ = Closing::unasked;
  if (answer == "close") close_window();
}

bool Bridge::may_close() {
  // Without a guard the id is empty, which is never attached, so the window closes at once.
  if (closing_ == Closing::allowed || !link_.is_attached(close_guard_)) return true;
  switch (closing_) {
    case Closing::unasked: ask_page_to_close(); return false;
    case Closing::asked:
      // Pressed again before the page has heard: it is busy, or stuck, and the user need not wait.
      return ask_natively();
    case Closing::asking_natively:
      if (native_question_) native_question_->activateWindow();
      return false;
    default: return false;
  }
}

void Bridge::ask_page_to_close() {
  closing_ = Closing::asked;
  saves_first_ = false;
  // If request 1 is answered with "keep" and request 2 starts within the second, the timer of
  // request 1 finds `asked` again, but 1 is not 2, so it does nothing.
  const int request = ++close_requests_;
  link_.post_to(close_guard_, [](Bridge& bridge) { Q_EMIT bridge.closeRequested(); });
  QTimer::singleShot(page_answer_time, this, [this, request] {
    if (closing_ == Closing::asked && request == close_requests_ && ask_natively()) close_window();
  });
}

bool Bridge::ask_natively() {
  // With no unsaved changes a silent page cannot hold the window open: the caller goes on to close
  // it.
  if (!unsaved_changes_) return true;
  closing_ = Closing::asking_natively;
  native_question_ = ask_before_closing(window_, *unsaved_changes_, [this](CloseAnswer answer) {
    // Otherwise the page has taken the question over.
    if (closing_ != Closing::asking_natively) return;
    if (answer == CloseAnswer::discard) return close_window();
    // Saving returns to `asked`, not `unasked`, so that the request still on its way to the page
    // passes the test in `hearClose`, which then returns "save".
    closing_ = answer == CloseAnswer::save ? Closing::asked : Closing::unasked;
    // Only the page can save: it does so when it hears the request.
    saves_first_ = answer == CloseAnswer::save;
  });
  return false;
}

void Bridge::forget_close_request() {
  // Set before `reject`, which runs the box's handler at once: finding another state than
  // `asking_natively`, it does nothing.
  closing_ = Closing::unasked;
  if (native_question_) native_question_->reject();
}

void Bridge::close_window() {
  // Set first, because `close` sends a close event, which asks `may_close` again.
  closing_ = Closing::allowed;
  window_.close();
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
