#pragma once

#include <QObject>
#include <functional>

#include "platform/result.h"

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
  /// "asking" when the page has heard the request, then "close" or "keep".
  Q_INVOKABLE void answerClose(const QString& page_id, const QString& answer);

  /// Whether the window may close now. When it may not, the page has been asked.
  bool may_close();

 Q_SIGNALS:
  void fulfilled(const QString& call_id, const QString& result_json);
  void rejected(const QString& call_id, const QString& error_text);
  void emitted(const QString& event, const QString& payload_json);
  void closeRequested();

 private:
  enum class Closing { unasked, asked, asking, allowed };

  std::function<void(Result<std::string>)> responder(const QString& page_id,
                                                     const QString& call_id) const;

  QWidget& window_;
  PageLink& link_;
  Dispatcher& dispatcher_;
  QString close_guard_;
  Closing closing_ = Closing::unasked;
};

}  // namespace kivo::shell
