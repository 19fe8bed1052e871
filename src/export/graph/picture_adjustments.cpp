#include "export/graph/picture_adjustments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "export/graph/filter_text.h"

// The preview's colour filters compute the same steps in the same order, with the same formulas:
// saturation, contrast, brightness, exposure, highlights, shadows, temperature, tint, each kept
// within the range, then sharpening or softening.
namespace kivo {
namespace {

/// The steps after saturation change each channel on its own, so they make one lookup table per
/// channel. Between steps a value stays in 0..255 but keeps its fraction: the table rounds once.
class ChannelSteps {
 public:
  /// `step` turns the value so far, an expression, into the next, or answers it as it is;
  /// `values` are its channels'.
  using Step = std::function<std::string(const std::string& value, double channel)>;

  void add(const Step& step, const std::array<double, 3>& values = {}) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      std::string& expression = expressions_[channel];
      const std::string next = step(expression, values[channel]);
      if (next != expression) expression = fmt::format("clip({},0,255)", next);
    }
    empty_ = false;
  }

  void append_to(ClipFilters& filters) const {
    if (empty_) return;
    // FFmpeg cuts the fraction off what the expression gives.
    Filter table{"lutrgb", {}};
    for (std::size_t channel = 0; channel < 3; ++channel) {
      table.options.push_back(
          quoted(std::string(1, "rgb"[channel]), fmt::format("round({})", expressions_[channel])));
    }
    filters.add(std::move(table));
  }

 private:
  std::array<std::string, 3> expressions_{"val", "val", "val"};
  bool empty_ = true;
};

/// Where a step needs the value so far more than once: its first use keeps it for the others.
std::string kept(const std::string& value) {
  return fmt::format("st(0,{})", value);
}
constexpr std::string_view again = "ld(0)";

/// A percent setting as a shift from -1 to 1.
double shift_of(double percent) {
  return std::clamp(percent / 100 - 1, -1.0, 1.0);
}

/// The mixer's weights, row by row: each channel mixed with the luma.
std::array<double, 9> saturation_weights(double value) {
  const double kept = value / 100;
  const double red = (1 - kept) * 0.299;
  const double green = (1 - kept) * 0.587;
  const double blue = (1 - kept) * 0.114;
  return {kept + red, green, blue, red, kept + green, blue, red, green, kept + blue};
}

void add_saturation(double value, ClipFilters& filters) {
  Filter mixer{"colorchannelmixer", {}};
  const std::array<double, 9> weights = saturation_weights(value);
  for (std::size_t k = 0; k < weights.size(); ++k) {
    constexpr std::array<std::string_view, 9> keys{"rr", "rg", "rb", "gr", "gg",
                                                   "gb", "br", "bg", "bb"};
    mixer.options.push_back({std::string(keys[k]), fmt::format("{:.3f}", weights[k])});
  }
  filters.add(std::move(mixer));
  filters.log("Adding saturation: {:.3f}", value / 100);
}

void add_contrast(double value, ChannelSteps& steps, ClipFilters& filters) {
  const double factor = value / 50;
  steps.add([&](const std::string& x, double) {
    return fmt::format("({}-127.5)*{:.3f}+127.5", x, factor);
  });
  filters.log("Adding contrast (RGB lutrgb): contrast={:.3f}", factor);
}

void add_brightness(double value, ChannelSteps& steps, ClipFilters& filters) {
  const double offset = (value / 100 - 1) * 255;
  steps.add([&](const std::string& x, double) { return fmt::format("{}+{:.3f}", x, offset); });
  filters.log("Adding brightness (RGB lutrgb): offset={:.3f}", offset);
}

void add_exposure(double value, ChannelSteps& steps, ClipFilters& filters) {
  const double factor = value / 100;
  steps.add([&](const std::string& x, double) { return fmt::format("{}*{:.3f}", x, factor); });
  filters.log("Adding exposure (RGB lutrgb): multiplier={:.3f}", factor);
}

/// Straight lines through the middle value, a movable knee at three quarters, and white.
void add_highlights(double value, ChannelSteps& steps, ClipFilters& filters) {
  const double control = std::clamp((value / 100 - 1) * 0.25 + 0.75, 0.5, 1.0);
  steps.add([&](const std::string& x, double) {
    return fmt::format(
        "if(lte({x},{mid:.3f}),{y},if(lte({y},{knee:.3f}),"
        "{mid:.3f}+({top:.3f}-{mid:.3f})*({y}-{mid:.3f})/({knee:.3f}-{mid:.3f}),"
        "{top:.3f}+(255-{top:.3f})*({y}-{knee:.3f})/(255-{knee:.3f})))",
        fmt::arg("x", kept(x)), fmt::arg("y", again), fmt::arg("mid", 127.5),
        fmt::arg("knee", 191.25), fmt::arg("top", control * 255));
  });
  filters.log("Adding highlights (RGB lutrgb): control_value={:.3f}", control);
}

/// Lifts the darkest fifth of the range on a straight line from the lifted black to the lifted top,
/// and the rest on one from there to white, which it keeps. Below 0 the setting does nothing.
void add_shadows(double value, ChannelSteps& steps, ClipFilters& filters) {
  if (value < 0) return;
  constexpr double limit = 51;
  const double amount = value / 100;
  const double lift = amount * 0.8;
  const double black = lift * 0.15 * 255;
  const double top = lift * 0.3 * 255 + limit;
  steps.add([&](const std::string& x, double) {
    return fmt::format(
        "if(lt({},{limit:.3f}),{black:.3f}+({top:.3f}-{black:.3f})*{}/{limit:.3f},"
        "{top:.3f}+(255-{top:.3f})*({}-{limit:.3f})/(255-{limit:.3f}))",
        kept(x), again, again, fmt::arg("limit", limit), fmt::arg("black", black),
        fmt::arg("top", top));
  });
  filters.log(
      "Adding shadows (RGB lutrgb): shadows={:.3f}, black_point={:.3f}, shadow_value={:.3f}",
      amount, black, top);
}

std::string times(const std::string& x, double factor) {
  return factor == 1 ? x : fmt::format("{}*{:.3f}", x, factor);
}

void add_temperature(double value, ChannelSteps& steps, ClipFilters& filters) {
  const double shift = shift_of(value);
  steps.add(times, {1 + shift, 1, 1 - shift});
  filters.log("Adding temperature (RGB lutrgb): r_mult={:.3f}, b_mult={:.3f}", 1 + shift,
              1 - shift);
}

void add_tint(double value, ChannelSteps& steps, ClipFilters& filters) {
  const double shift = shift_of(value);
  const double magenta = shift > 0 ? 1 + shift : 1 + shift * 0.5;
  const double green = shift > 0 ? 1 - shift * 0.5 : 1 - shift;
  steps.add(times, {magenta, green, magenta});
  filters.log("Adding tint (RGB lutrgb): r={0:.3f}, g={1:.3f}, b={0:.3f}", magenta, green);
}

/// The same kernel for the three colour planes; the alpha keeps its identity.
void add_convolution(const std::vector<std::int64_t>& kernel, ClipFilters& filters) {
  const std::string matrix = fmt::format("{}", fmt::join(kernel, " "));
  // The filter takes planar pictures only, and divides by the kernel's sum.
  filters.add(format_to("gbrap"));
  filters.add(
      Filter{"convolution", {quoted("0m", matrix), quoted("1m", matrix), quoted("2m", matrix)}});
  filters.add(format_to("rgba"));
}

/// Sharpens with a Laplacian, in thousandths.
void add_sharpening(double amount, ClipFilters& filters) {
  const double strength = (amount - 1) * 5 * 0.25;
  const std::int64_t edge = round_to_int(strength * 1000);
  add_convolution({0, -edge, 0, -edge, 4 * edge + 1000, -edge, 0, -edge, 0}, filters);
  filters.log("Adding sharpness (convolution Laplacian): k={:.3f}", strength);
}

/// Softens with a mix of the picture and a triangle of seven pixels, across and then down; in
/// sixteen hundredths along each, so that whole settings give whole weights.
void add_softening(double amount, ClipFilters& filters) {
  const double blend = std::clamp(1 - amount, 0.0, 1.0);
  constexpr std::array<int, 7> triangle{1, 2, 3, 4, 3, 2, 1};
  std::array<std::int64_t, 7> along{};
  for (std::size_t i = 0; i < along.size(); ++i) {
    along[i] = round_to_int(blend * 100 * triangle[i] + (i == 3 ? (1 - blend) * 1600 : 0));
  }
  std::vector<std::int64_t> kernel;
  for (const std::int64_t down : along) {
    for (const std::int64_t across : along) kernel.push_back(down * across);
  }
  add_convolution(kernel, filters);
  filters.log("Adding softness (convolution blur): blend={:.3f}", blend);
}

void add_sharpness(double value, ClipFilters& filters) {
  const double amount = value / 100;
  if (amount > 1) {
    add_sharpening(amount, filters);
  } else {
    add_softening(amount, filters);
  }
}

using AddStep = void (*)(double value, ChannelSteps& steps, ClipFilters& filters);

struct ChannelAdjustment {
  double VideoAdjustments::*setting;
  AddStep add;
};

/// In the order in which they are applied, after saturation.
constexpr auto channel_order = std::to_array<ChannelAdjustment>({
    {&VideoAdjustments::contrast, add_contrast},
    {&VideoAdjustments::brightness, add_brightness},
    {&VideoAdjustments::exposure, add_exposure},
    {&VideoAdjustments::highlights, add_highlights},
    {&VideoAdjustments::shadows, add_shadows},
    {&VideoAdjustments::temperature, add_temperature},
    {&VideoAdjustments::tint, add_tint},
});

}  // namespace

bool saturation_is_exportable(double value) {
  // The mixer takes weights from -2 to 2 and refuses a frame otherwise.
  constexpr double largest_weight = 2.0005;
  return std::ranges::all_of(saturation_weights(value),
                             [](double weight) { return std::abs(weight) < largest_weight; });
}

void add_picture_adjustments(const VideoAdjustments& adjustments, ClipFilters& filters) {
  // A record's own values are the neutral ones.
  constexpr VideoAdjustments neutral;
  const auto changed = [&](double VideoAdjustments::*setting) {
    return differs(adjustments.*setting, neutral.*setting);
  };
  if (changed(&VideoAdjustments::saturation)) add_saturation(adjustments.saturation, filters);
  ChannelSteps steps;
  for (const ChannelAdjustment& adjustment : channel_order) {
    if (changed(adjustment.setting))
      adjustment.add(adjustments.*adjustment.setting, steps, filters);
  }
  steps.append_to(filters);
  if (changed(&VideoAdjustments::sharpness)) add_sharpness(adjustments.sharpness, filters);
}

}  // namespace kivo
