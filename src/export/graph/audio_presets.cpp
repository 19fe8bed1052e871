#include "export/graph/audio_presets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "utils/text.h"

namespace kivo {
namespace {

// The noise floor is fixed at -40 dB (0.01 for the gate, which takes an amplitude). With floor
// tracking turned on, afftdn leaves steady hiss almost untouched.
constexpr std::string_view default_noise_reduction = "afftdn=nf=-40:nr=25";
constexpr auto noise_reductions = std::to_array<SoundPreset>({
    {"mode1", "afftdn=nf=-40:nr=15"},
    {"mode2", "afftdn=nf=-40:nr=25"},
    {"mode3", "afftdn=nf=-40:nr=35"},
    {"gate", "agate=threshold=0.01:ratio=4:attack=5:release=50:makeup=1"},
    {"spectral", "afftdn=nf=-40:nr=40,bass=g=5,highpass=f=80"},
    {"adaptive", "afftdn=nf=-40:nr=30,compand=attacks=0.02:decays=0.1:points=-80/-80|-20/-20|0/0"},
});

constexpr auto equalizers = std::to_array<SoundPreset>({
    {"electronic",
     "equalizer=f=1000:width_type=h:width=100:g=8,equalizer=f=3000:width_type=h:width=100:g=6,"
     "equalizer=f=8000:width_type=h:width=100:g=4"},
    {"headphones",
     "equalizer=f=200:width_type=h:width=50:g=-3,equalizer=f=2000:width_type=h:width=100:g=2,"
     "equalizer=f=8000:width_type=h:width=100:g=4"},
    {"classical",
     "equalizer=f=500:width_type=h:width=100:g=2,equalizer=f=1500:width_type=h:width=200:g=3,"
     "equalizer=f=5000:width_type=h:width=200:g=1"},
    {"warm",
     "equalizer=f=150:width_type=h:width=50:g=4,equalizer=f=5000:width_type=h:width=100:g=-2"},
    {"rock",
     "equalizer=f=100:width_type=h:width=50:g=6,equalizer=f=1000:width_type=h:width=100:g=-2,"
     "equalizer=f=8000:width_type=h:width=100:g=5"},
    {"enhanced-bass",
     "equalizer=f=60:width_type=h:width=30:g=8,equalizer=f=150:width_type=h:width=50:g=6"},
});

constexpr auto reverbs = std::to_array<SoundPreset>({
    {"karaoke", "aecho=0.8:0.9:1000|1800:0.3|0.25"},
    {"warm", "aecho=0.8:0.9:1800|3000:0.4|0.3"},
    {"magnetic", "aecho=0.6:0.8:500|1200:0.5|0.35"},
    {"ethereal", "aecho=0.9:0.95:3000|5000:0.3|0.25"},
    {"distant", "aecho=0.85:0.92:4000|6000:0.25|0.2"},
    {"psychedelic", "aecho=0.7:0.85:200|400|800|1600:0.6|0.4|0.3|0.2"},
});

std::optional<std::string_view> find_filter(std::span<const SoundPreset> presets,
                                            std::string_view name) {
  const auto preset = std::ranges::find(presets, name, &SoundPreset::name);
  if (preset == presets.end()) return std::nullopt;
  return preset->filter;
}

}  // namespace

std::span<const SoundPreset> noise_reduction_presets() {
  return noise_reductions;
}
std::span<const SoundPreset> equalizer_presets() {
  return equalizers;
}
std::span<const SoundPreset> reverb_presets() {
  return reverbs;
}

std::optional<std::string_view> noise_reduction_filter(std::string_view name) {
  if (name == "none") return std::nullopt;
  return find_filter(noise_reductions, name).value_or(default_noise_reduction);
}

std::optional<std::string_view> equalizer_filter(std::string_view name) {
  return find_filter(equalizers, name);
}

std::optional<std::string_view> reverb_filter(std::string_view name) {
  return find_filter(reverbs, name);
}

std::uint64_t echo_length_ms(std::string_view filter) {
  // aecho=in_gain:out_gain:delays:decays, the delays in milliseconds apart by '|'.
  const auto fields = split(filter.substr(filter.find('=') + 1), ':');
  std::uint64_t longest = 0;
  if (fields.size() < 3) return longest;
  for (const std::string_view delay : split(fields[2], '|')) {
    std::uint64_t ms = 0;
    std::from_chars(delay.data(), delay.data() + delay.size(), ms);
    longest = std::max(longest, ms);
  }
  return longest;
}

}  // namespace kivo
