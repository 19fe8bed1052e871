#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/result.h"
#include "shell/dialogs.h"

class QWidget;

namespace kivo {
class Dispatcher;
}

namespace kivo::shell {

class PageLink;

/// The object behind `window.kivo` (see bridge.js). Arguments, results and payloads cross it as
/// JSON text, so that no number changes its type on the way. Each page names itself by an id of
/// its own, which it gives with every call.
class Bridge : public QObject {
  Q_OBJECT

 public:
  Bridge(QWidget& window, PageLink& link, Dispatcher& dispatcher);
  ~Bridge() override;

  /// The page has connected; it hears nothing that was meant for a page before it.
  Q_INVOKABLE void attach(const QString& page_id);
  /// The page is going.
  Q_INVOKABLE void detach(const QString& page_id);

  /// A command of the core.
  Q_INVOKABLE void invoke(const QString& page_id, const QString& call_id, const QString& name,
                          const QString& args_json);
  /// A service of the shell itself: a dialog or the opener.
  Q_INVOKABLE void request(const QString& page_id, const QString& call_id, const QString& name,
                           const QString& args_json);

  /// From now on the page is asked before the window closes.
  Q_INVOKABLE void guardClose(const QString& page_id);
  /// The page has unsaved changes while `question_json` is a `CloseQuestion`, in whose words the
  /// window asks about them when the page is too busy to ask; it has none while that is null.
  Q_INVOKABLE void setUnsavedChanges(const QString& page_id, const QString& question_json);
  /// The page has heard a request to close. It is to ask ("ask"), to save first ("save"), or to
  /// do nothing (empty) when the request has been answered or withdrawn meanwhile.
  Q_INVOKABLE QString hearClose(const QString& page_id);
  /// "close" or "keep", after the page has asked or saved.
  Q_INVOKABLE void answerClose(const QString& page_id, const QString& answer);

  /// Whether the window may close now. When it may not, the page or the user has been asked.
  bool may_close();

 Q_SIGNALS:
  void fulfilled(const QString& call_id, const QString& result_json);
  void rejected(const QString& call_id, const QString& error_text);
  void emitted(const QString& event, const QString& payload_json);
  void closeRequested();

 private:
  /// `asked`: the page has yet to hear the request; `asking`: the page asks; `asking_natively`:
  /// the window asks, for a page that has not heard in time.
  enum class Closing { unasked, asked, asking, asking_natively, allowed };

  std::function<void(Result<std::string>)> responder(const QString& page_id,
                                                     const QString& call_id) const;
  void ask_page_to_close();
  /// Whether the window may close without asking; asks the user when it may not.
  bool ask_natively();
  void forget_close_request();
  void close_window();

  QWidget& window_;
  PageLink& link_;
  Dispatcher& dispatcher_;
  QString close_guard_;
  Closing closing_ = Closing::unasked;
  /// Told to the page when it hears the request: the user has chosen to save natively.
  bool saves_first_ = false;
  /// Counts the requests, so that a late timer knows its own.
  int close_requests_ = 0;
  /// The attached page's words, while it has unsaved changes.
  std::optional<CloseQuestion> unsaved_changes_;
  QPointer<QDialog> native_question_;
};

}  // namespace kivo::shell
