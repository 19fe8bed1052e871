#pragma once

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace kivo {

/// The working state of one graph: what the layers and sound branches append to.
struct GraphDraft {
  std::vector<std::string> statements;
  /// The picture built so far.
  std::string base_label = "v_base";
  /// The sound branches, each label in its brackets.
  std::vector<std::string> audio_labels;
  std::vector<std::string> log;

  template <typename... Args>
  void add(fmt::format_string<Args...> statement, Args&&... args) {
    statements.push_back(fmt::format(statement, std::forward<Args>(args)...));
  }
};

/// The filters of one clip in the making, and where to announce them.
class ClipFilters {
 public:
  ClipFilters(std::string clip_id, GraphDraft& draft)
      : clip_id_(std::move(clip_id)), log_(&draft.log) {}

  template <typename... Args>
  void add(fmt::format_string<Args...> filter, Args&&... args) {
    filters_.push_back(fmt::format(filter, std::forward<Args>(args)...));
  }

  template <typename... Args>
  void log(fmt::format_string<Args...> message, Args&&... args) {
    log_->push_back(fmt::format("[Export] {} for clip {}",
                                fmt::format(message, std::forward<Args>(args)...), clip_id_));
  }

  std::string chain() const { return fmt::format("{}", fmt::join(filters_, ",")); }
  const std::vector<std::string>& list() const { return filters_; }

 private:
  std::string clip_id_;
  std::vector<std::string>* log_;
  std::vector<std::string> filters_;
};

}  // namespace kivo
