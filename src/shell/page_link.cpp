/*
 * Carries deliveries from any thread to the bridge through the event loop. The page id is checked
 * when a delivery runs, not when it is posted. The mutex guards the bridge pointer and the page
 * id.
 */
#include "shell/page_link.h"

#include <QCoreApplication>
#include <QTimer>

#include "shell/bridge.h"
#include "shell/text.h"

namespace kivo::shell {

void PageLink::connect(Bridge* bridge) {
  const std::scoped_lock lock(mutex_);
  bridge_ = bridge;
}

void PageLink::attach(const QString& page_id) {
  const std::scoped_lock lock(mutex_);
  page_id_ = page_id;
}

void PageLink::detach(const QString& page_id) {
  const std::scoped_lock lock(mutex_);
  // A late call from an old page must not cut off the new one: after "b" has attached, detaching
  // "a" changes nothing.
  if (page_id_ == page_id) page_id_.clear();
}

bool PageLink::is_attached(const QString& page_id) {
  const std::scoped_lock lock(mutex_);
  return !page_id.isEmpty() && page_id_ == page_id;
}

void PageLink::post_to(const QString& page_id, std::function<void(Bridge&)> delivery) {
  queue([this, page_id, delivery = std::move(delivery)](Bridge& bridge) {
    // `is_attached` releases the mutex before the delivery runs, so the delivery may use the link
    // itself.
    if (is_attached(page_id)) delivery(bridge);
  });
}

void PageLink::queue(std::function<void(Bridge&)> delivery) {
  const std::scoped_lock lock(mutex_);
  if (bridge_ == nullptr) return;
  // The lock keeps the bridge from going between the test and this call; Qt drops calls still
  // queued for a destroyed object.
  QMetaObject::invokeMethod(
      bridge_, [bridge = bridge_, delivery = std::move(delivery)] { delivery(*bridge); },
      Qt::QueuedConnection);
}

void PageLink::request_exit(int exit_code) {
  // One more turn of the loop lets the answer to the requesting command go out first.
  queue([=](Bridge&) { QTimer::singleShot(0, [=] { QCoreApplication::exit(exit_code); }); });
}

void PageLink::emit_json(std::string_view event, std::string payload_json) {
  QString page_id;
  {
    const std::scoped_lock lock(mutex_);
    page_id = page_id_;
  }
  post_to(page_id, [event = to_qt(event), payload = to_qt(payload_json)](Bridge& bridge) {
    Q_EMIT bridge.emitted(event, payload);
  });
}

}  // namespace kivo::shell
