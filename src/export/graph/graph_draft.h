#pragma once

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "export/graph/filter_graph.h"

namespace kivo {

/// The working state of one graph: what the layers and sound branches append to.
struct GraphDraft {
  std::vector<FilterNode> nodes;
  /// The picture built so far.
  std::string base_label = "v_base";
  /// The sound branches.
  std::vector<std::string> audio_labels;
  std::vector<std::string> log;

  void add(FilterNode node) { nodes.push_back(std::move(node)); }
};

/// The filters of one clip in the making, and where to announce them.
class ClipFilters {
 public:
  ClipFilters(std::string clip_id, GraphDraft& draft)
      : clip_id_(std::move(clip_id)), log_(&draft.log) {}

  void add(Filter filter) { filters_.push_back(std::move(filter)); }
  void add(const FilterChain& chain) { append(filters_, chain); }

  template <typename... Args>
  void log(fmt::format_string<Args...> message, Args&&... args) {
    log_->push_back(fmt::format("[Export] {} for clip {}",
                                fmt::format(message, std::forward<Args>(args)...), clip_id_));
  }

  const FilterChain& chain() const { return filters_; }

 private:
  std::string clip_id_;
  std::vector<std::string>* log_;
  FilterChain filters_;
};

}  // namespace kivo
