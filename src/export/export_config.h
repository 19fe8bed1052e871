/*
 * Carries the settings of one export, from the page's JSON to the checks and the ffmpeg command.
 */
#pragma once

#include <cstdint>
#include <string>

#include "json/record.h"

namespace kivo {

struct ExportConfig {
  std::string output_path;
  // The zero defaults of size and rate are below check_exportable()'s minimums, so a config left
  // unfilled is refused.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  double fps = 0;
  /// The H.264 encoder's constant rate factor: lower is better.
  std::uint8_t crf = 0;

  static constexpr auto json_record() {
    using R = ExportConfig;
    return json::record("ExportConfig", json::field("output_path", &R::output_path),
                        json::field("width", &R::width), json::field("height", &R::height),
                        json::field("fps", &R::fps), json::field("crf", &R::crf));
  }
};

}  // namespace kivo
