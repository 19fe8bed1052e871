#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The filters behind the audio panel's presets; nothing where a name asks for none.
namespace kivo {

struct SoundPreset {
  std::string_view name;
  std::string_view filter;
};

/// Each table lacks the one name that leaves the sound as it is ("none" or "original").
std::span<const SoundPreset> noise_reduction_presets();
std::span<const SoundPreset> equalizer_presets();
std::span<const SoundPreset> reverb_presets();

/// Every name but "none" reduces noise: an unknown one by a medium amount.
std::optional<std::string_view> noise_reduction_filter(std::string_view name);
std::optional<std::string_view> equalizer_filter(std::string_view name);
std::optional<std::string_view> reverb_filter(std::string_view name);

/// How long the echoes of an aecho filter go on after its sound ends: its longest delay.
std::uint64_t echo_length_ms(std::string_view filter);

}  // namespace kivo
