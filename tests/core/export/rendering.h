#pragma once

#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "export/edit.h"
#include "export/export_config.h"
#include "support/media.h"
#include "support/sandbox.h"

// Exports with the real ffmpeg, and reads back what a player would show and play.

namespace kivo::test {

using Rgb = std::array<int, 3>;

inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb red{255, 0, 0};
inline constexpr Rgb green{0, 255, 0};
inline constexpr Rgb blue{0, 0, 255};

testing::Matcher<Rgb> looks_like(const Rgb& colour, int tolerance = 4);

/// The rectangle around a frame's bright pixels; right and bottom are exclusive.
struct Ink {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int pixels = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

struct Frame {
  int width = 0;
  int height = 0;
  std::string rgb;

  Rgb at(int x, int y) const;
  Rgb centre() const { return at(width / 2, height / 2); }
  /// Of the columns from `left` up to `right`.
  Ink ink(int left = 0, int right = 1 << 30) const;
};

struct Sound {
  static constexpr int rate = 48000;
  std::size_t channels = 0;
  /// Interleaved.
  std::vector<float> samples;

  double seconds() const;
  /// The RMS level in dB between two times.
  double level(double from, double to, std::size_t channel = 0) const;
  /// The same of one frequency alone.
  double level_at(double hertz, double from, double to) const;
};

/// A level below this is silence, apart from the encoder's noise.
inline constexpr double silence_db = -70;

class RenderingTest : public testing::Test {
 protected:
  std::vector<Frame> export_frames();
  Sound export_sound();

  /// A PNG file of a lavfi graph.
  std::string still(const std::string& source);
  std::string still(const Rgb& colour);

  Sandbox sandbox;
  Edit edit;
  ExportConfig config{sandbox / "out.mp4", 160, 96, 10, 1};

 private:
  void run_export();

  int stills_ = 0;
};

}  // namespace kivo::test
