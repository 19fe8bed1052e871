#pragma once

#include <QString>
#include <functional>
#include <mutex>

#include "utils/app_handle.h"

namespace kivo::shell {

class Bridge;

/// The way from any thread to the page. It outlives the window; what is sent later is dropped.
///
/// A reload or a crash brings a new page into the same web view, where whatever was on its way to
/// the old one would land. So each delivery is addressed: an answer to the page that called, an
/// event to the page that was attached when it was emitted. It is dropped if that page has gone.
class PageLink : public AppHandle {
 public:
  void connect(Bridge* bridge);

  /// From now on, events go to this page.
  void attach(const QString& page_id);
  /// Nothing goes to this page any more; nor, until another attaches, to any.
  void detach(const QString& page_id);
  bool is_attached(const QString& page_id);

  /// Runs `delivery` on the event-loop thread, in the order of posting, if the page is still
  /// attached then.
  void post_to(const QString& page_id, std::function<void(Bridge&)> delivery);

  void request_exit(int exit_code) override;

 private:
  void emit_json(std::string_view event, std::string payload_json) override;
  /// Runs `delivery` on the event-loop thread, in the order of posting.
  void queue(std::function<void(Bridge&)> delivery);

  std::mutex mutex_;
  Bridge* bridge_ = nullptr;
  QString page_id_;
};

}  // namespace kivo::shell
