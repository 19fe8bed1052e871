#include "export/graph/picture_adjustments.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "export/graph/filter_text.h"

namespace kivo {
namespace {

void add_channel_curve(const std::string& expression, ClipFilters& filters) {
  filters.add("lutrgb=r='{0}':g='{0}':b='{0}'", expression);
}

/// A percent setting as a shift from -1 to 1.
double shift_of(double percent) {
  return std::clamp(percent / 100 - 1, -1.0, 1.0);
}

void add_contrast(double value, ClipFilters& filters) {
  const double factor = value / 50;
  add_channel_curve(fmt::format("(val-128)*{:.3f}+128", factor), filters);
  filters.log("Adding contrast (RGB lutrgb): contrast={:.3f}", factor);
}

void add_saturation(double value, ClipFilters& filters) {
  const double kept = value / 100;
  const double red = (1 - kept) * 0.299;
  const double green = (1 - kept) * 0.587;
  const double blue = (1 - kept) * 0.114;
  filters.add(
      "colorchannelmixer=rr={:.3f}:rg={:.3f}:rb={:.3f}:gr={:.3f}:gg={:.3f}:gb={:.3f}"
      ":br={:.3f}:bg={:.3f}:bb={:.3f}",
      kept + red, green, blue, red, kept + green, blue, red, green, kept + blue);
  filters.log("Adding saturation: {:.3f}", kept);
}

void add_brightness(double value, ClipFilters& filters) {
  const std::int32_t offset = round_to_int((value / 100 - 1) * 255);
  add_channel_curve(fmt::format("val+{}", offset), filters);
  filters.log("Adding brightness (RGB lutrgb): offset={}", offset);
}

void add_exposure(double value, ClipFilters& filters) {
  const double factor = value / 100;
  add_channel_curve(fmt::format("val*{:.3f}", factor), filters);
  filters.log("Adding exposure (RGB lutrgb): multiplier={:.3f}", factor);
}

/// Straight lines through the middle value, a movable knee at three quarters, and white.
void add_highlights(double value, ClipFilters& filters) {
  const double control = std::clamp((value / 100 - 1) * 0.25 + 0.75, 0.5, 1.0);
  add_channel_curve(
      fmt::format("if(lte(val,{mid:.3f}),val,if(lte(val,{knee:.3f}),"
                  "{mid:.3f}+({top:.3f}-{mid:.3f})*(val-{mid:.3f})/({knee:.3f}-{mid:.3f}),"
                  "{top:.3f}+(255-{top:.3f})*(val-{knee:.3f})/(255-{knee:.3f})))",
                  fmt::arg("mid", 127.5), fmt::arg("knee", 191.25), fmt::arg("top", control * 255)),
      filters);
  filters.log("Adding highlights (RGB lutrgb): control_value={:.3f}", control);
}

/// One straight line over the darkest fifth of the range.
void add_shadows(double value, ClipFilters& filters) {
  constexpr double limit = 51;
  const double amount = value / 100;
  const double lift = amount * 0.8;
  const double black = lift * 0.15 * 255;
  const double top = lift * 0.3 * 255 + limit;
  add_channel_curve(fmt::format("if(lt(val,{0:.3f}),{1:.3f}+({2:.3f}-{1:.3f})*val/{0:.3f},val)",
                                limit, black, top),
                    filters);
  filters.log(
      "Adding shadows (RGB lutrgb): shadows={:.3f}, black_point={:.3f}, shadow_value={:.3f}",
      amount, black, top);
}

void add_temperature(double value, ClipFilters& filters) {
  const double shift = shift_of(value);
  filters.add("lutrgb=r='val*{:.3f}':g='val':b='val*{:.3f}'", 1 + shift, 1 - shift);
  filters.log("Adding temperature (RGB lutrgb): r_mult={:.3f}, b_mult={:.3f}", 1 + shift,
              1 - shift);
}

void add_tint(double value, ClipFilters& filters) {
  const double shift = shift_of(value);
  const double magenta = shift > 0 ? 1 + shift : 1 + shift * 0.5;
  const double green = shift > 0 ? 1 - shift * 0.5 : 1 - shift;
  filters.add("lutrgb=r='val*{0:.3f}':g='val*{1:.3f}':b='val*{0:.3f}'", magenta, green);
  filters.log("Adding tint (RGB lutrgb): r={0:.3f}, g={1:.3f}, b={0:.3f}", magenta, green);
}

void add_sharpness(double value, ClipFilters& filters) {
  const double amount = value / 100;
  if (amount <= 1) {
    const double radius = std::min((1 - amount) * 2, 2.0);
    filters.add("boxblur=luma_radius={:.1f}:luma_power=1", radius);
    filters.log("Adding softness filter: boxblur radius={:.1f}", radius);
    return;
  }

  // A Laplacian in thousandths; the filter divides by the kernel's sum. It takes planar pictures
  // only, and leaves the fourth plane, the alpha, as it is.
  const double strength = (amount - 1) * 5 * 0.25;
  const std::int64_t edge = round_to_int(strength * 1000);
  const std::string kernel = fmt::format("0 {0} 0 {0} {1} {0} 0 {0} 0", -edge, 4 * edge + 1000);
  filters.add("format=gbrap");
  filters.add("convolution=0m='{0}':1m='{0}':2m='{0}'", kernel);
  filters.add("format=rgba");
  add_channel_curve("min(255,max(0,val))", filters);
  filters.log("Adding sharpness (convolution Laplacian): k={:.3f}", strength);
}

struct Adjustment {
  double VideoAdjustments::*setting;
  double neutral;
  void (*add)(double value, ClipFilters& filters);
};

/// In the order in which they are applied.
constexpr auto adjustment_order = std::to_array<Adjustment>({
    {&VideoAdjustments::contrast, 50, add_contrast},
    {&VideoAdjustments::saturation, 100, add_saturation},
    {&VideoAdjustments::brightness, 100, add_brightness},
    {&VideoAdjustments::exposure, 100, add_exposure},
    {&VideoAdjustments::highlights, 100, add_highlights},
    {&VideoAdjustments::shadows, 0, add_shadows},
    {&VideoAdjustments::temperature, 100, add_temperature},
    {&VideoAdjustments::tint, 100, add_tint},
    {&VideoAdjustments::sharpness, 100, add_sharpness},
});

}  // namespace

void add_picture_adjustments(const VideoAdjustments& adjustments, ClipFilters& filters) {
  for (const Adjustment& adjustment : adjustment_order) {
    const double value = adjustments.*adjustment.setting;
    if (differs(value, adjustment.neutral)) adjustment.add(value, filters);
  }
}

}  // namespace kivo
