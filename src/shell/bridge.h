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
/// JSON text, so that no number changes its type on the way.
class Bridge : public QObject {
  Q_OBJECT

 public:
  Bridge(QWidget& window, PageLink& link, Dispatcher& dispatcher);
  ~Bridge() override;

  /// A command of the core.
  Q_INVOKABLE void invoke(const QString& call_id, const QString& name, const QString& args_json);
  /// A service of the shell itself: a dialog or the opener.
  Q_INVOKABLE void request(const QString& call_id, const QString& name, const QString& args_json);

 Q_SIGNALS:
  void fulfilled(const QString& call_id, const QString& result_json);
  void rejected(const QString& call_id, const QString& error_text);
  void emitted(const QString& event, const QString& payload_json);

 private:
  std::function<void(Result<std::string>)> responder(const QString& call_id) const;

  QWidget& window_;
  PageLink& link_;
  Dispatcher& dispatcher_;
};

}  // namespace kivo::shell
