/*
 * Runs a real export to its end, decodes the output file with ffmpeg into raw bytes, and measures
 * them. A test fills `edit` and `config`, then calls export_frames or export_sound; both go
 * through run_export, which blocks until the closing event and throws on a failure. Frames hold
 * packed RGB bytes and Sound holds interleaved floats, which the measuring methods index directly.
 */
#include "export/rendering.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

#include "export/commands.h"
#include "lib/media/probe.h"
#include "support/recording_app.h"
#include "support/results.h"

namespace kivo::test {
namespace {

// The small term keeps the logarithm finite: zero power gives 10 * log10(1e-20) = -200 dB, far
// below silence_db.
double decibels(double power) {
  return 10 * std::log10(power + 1e-20);
}

std::size_t sample_at(double seconds) {
  return std::lround(seconds * Sound::rate);
}

}  // namespace

testing::Matcher<Rgb> looks_like(const Rgb& colour, int tolerance) {
  const auto near = [&](int level) {
    return testing::AllOf(testing::Ge(level - tolerance), testing::Le(level + tolerance));
  };
  return testing::ElementsAre(near(colour[0]), near(colour[1]), near(colour[2]));
}

Rgb Frame::at(int x, int y) const {
  const auto level = [&](int channel) {
    // Where char is signed, a direct conversion to int would turn 255 into -1.
    return static_cast<unsigned char>(rgb.at((y * width + x) * 3 + channel));
  };
  return {level(0), level(1), level(2)};
}

Ink Frame::ink(int left, int right) const {
  // The edges start inverted and close in on the pixels. A frame 160 wide without a bright pixel
  // keeps left 160 and right 0, so width() is then -160.
  Ink found{.left = width, .top = height};
  for (int y = 0; y < height; ++y) {
    for (int x = left; x < std::min(right, width); ++x) {
      // Green alone decides: white and green count as bright, pure red and blue do not.
      if (at(x, y)[1] < 128) continue;
      found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1), y + 1,
               found.pixels + 1};
    }
  }
  return found;
}

double Sound::seconds() const {
  return static_cast<double>(samples.size()) / static_cast<double>(channels * rate);
}

double Sound::level(double from, double to, std::size_t channel) const {
  double energy = 0;
  for (std::size_t i = sample_at(from); i < sample_at(to); ++i) {
    energy += std::pow(samples.at(i * channels + channel), 2);
  }
  return decibels(energy / ((to - from) * rate));
}

double Sound::level_at(double hertz, double from, double to) const {
  std::complex<double> sum;
  for (std::size_t i = sample_at(from); i < sample_at(to); ++i) {
    const double phase = 2 * std::numbers::pi * hertz * static_cast<double>(i) / rate;
    sum += std::polar(1.0, phase) * static_cast<double>(samples.at(i * channels));
  }
  // A sine of amplitude A leaves A/2 in the mean, so twice the norm is A * A / 2, the power
  // level() finds for it.
  return decibels(2 * std::norm(sum / ((to - from) * rate)));
}

void RenderingTest::run_export() {
  // Declared before the state, so it is destroyed after it.
  RecordingApp app;
  ExportState state;
  must(export_video(app, state, edit.project, config));
  const Event end = app.wait_for({"export-finished", "export-error"});
  if (end.name != "export-finished") throw std::runtime_error(end.payload);
}

std::vector<Frame> RenderingTest::export_frames() {
  run_export();
  const std::string raw =
      ffmpeg({"-i", config.output_path, "-vf", "scale=flags=accurate_rnd+full_chroma_int",
              "-pix_fmt", "rgb24", "-f", "rawvideo", "-"});
  const std::size_t size = std::size_t{3} * config.width * config.height;
  std::vector<Frame> frames;
  for (std::size_t at = 0; at < raw.size(); at += size) {
    frames.push_back(
        {static_cast<int>(config.width), static_cast<int>(config.height), raw.substr(at, size)});
  }
  return frames;
}

Sound RenderingTest::export_sound() {
  run_export();
  const auto stream = must(probe_media(config.output_path)).audio;
  if (!stream) return {};
  const std::string raw = ffmpeg({"-i", config.output_path, "-f", "f32le", "-"});
  Sound sound{stream->channels.value_or(0), std::vector<float>(raw.size() / sizeof(float))};
  std::memcpy(sound.samples.data(), raw.data(), raw.size());
  return sound;
}

std::string RenderingTest::still(const std::string& source) {
  return make_image(sandbox / fmt::format("still{}.png", ++stills_), source);
}

std::string RenderingTest::still(const Rgb& colour) {
  return still(fmt::format("color=0x{:02x}{:02x}{:02x}:s=160x96,format=rgb24", colour[0], colour[1],
                           colour[2]));
}

}  // namespace kivo::test
