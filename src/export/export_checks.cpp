/*
 * Judges an export before it starts, from the general to the particular: first the settings, then
 * each clip of the tracks that have an export role. The settings come first because the canvas,
 * against which boxes and outlines are measured, is built from them. Text clips are judged by
 * their colours, video clips by their saturation and picture size. The first failure ends the
 * search and becomes the answer; nothing is changed or stored.
 */
#include "export/export_checks.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "export/graph/filter_text.h"
#include "export/graph/layer.h"
#include "export/graph/picture_adjustments.h"
#include "export/graph/text_placement.h"
#include "export/graph/text_style.h"
#include "export/graph/track_roles.h"
#include "platform/files.h"
#include "utils/text.h"

namespace kivo {
namespace {

// Far beyond anything the dialog offers. ffmpeg would accept more, and then exhaust the machine.
constexpr std::uint32_t max_side_px = 8192;
constexpr double max_fps = 1000;
// The dialog's sizes are even and at least 2; below one frame a second there is no video.
constexpr std::uint32_t min_side_px = 2;
constexpr double min_fps = 1;

Result<void> check_settings(const ExportConfig& config) {
  // The limits themselves are allowed: 8192 passes and 8193 does not.
  if (config.width > max_side_px || config.height > max_side_px) {
    return fail("Export size is too large: {}x{}", config.width, config.height);
  }
  if (config.width < min_side_px || config.height < min_side_px) {
    return fail("Export size is too small: {}x{}; each side needs at least {} pixels", config.width,
                config.height, min_side_px);
  }
  if (config.fps > max_fps) return fail("Export frame rate is too high: {}", config.fps);
  // Negated rather than written as `<`, so that NaN, which fails every comparison, is refused here
  // too.
  if (!(config.fps >= min_fps)) {
    return fail("Export frame rate is too low: {}; it needs at least {} frame a second", config.fps,
                min_fps);
  }
  return {};
}

/// How the user finds the clip: by its file or its text, and where it starts.
std::string clip_name(const KivoProject& project, const KivoClip& clip, PictureKind kind) {
  const std::string start = shortest_decimal(to_seconds(clip.start_ms));
  if (kind == PictureKind::text) {
    const std::string content = clip.content.value_or("Text");
    // A view into `content`, which therefore has to be a named string that lives until the message
    // is formatted.
    const std::string_view first_line = split(content, '\n').front();
    constexpr std::size_t longest = 40;
    const std::string_view shown = cut_at_character(first_line, longest);
    return fmt::format("The text \"{}{}\" at {} s", shown,
                       shown.size() < first_line.size() ? "…" : "", start);
  }
  // When no asset has the clip's id, the start time alone has to identify the clip.
  for (const KivoAsset& asset : project.assets) {
    if (asset.id == clip.asset_id) {
      return fmt::format("The clip of {} at {} s", fs::path(asset.path).filename().string(), start);
    }
  }
  return fmt::format("The clip at {} s", start);
}

/// FFmpeg's rule for the frames it will allocate.
bool can_make_picture(double width, double height) {
  // Integer division gives 268435455. A square of 16255 passes, as 16383 * 16383 is 268402689; one
  // of 16256 gives 16384 * 16384 = 268435456 and fails. Working in doubles keeps the product from
  // overflowing.
  constexpr double largest = INT_MAX / 8;
  return width > 0 && height > 0 && (width + 128) * (height + 128) < largest;
}

Result<void> check_picture_size(const std::string& name, const ClipLayout& layout,
                                const Canvas& canvas) {
  const Box box = canvas.box_of(layout);
  const double width = drawn_size(box.width, layout.scale_x.value_or(1.0));
  const double height = drawn_size(box.height, layout.scale_y.value_or(1.0));
  // A turned picture is made in a frame that holds it whole.
  const double radians = layout.rotation.value_or(0);
  // The width of the upright frame round the turned picture. Each term is made positive because
  // sine and cosine change sign with the angle. A picture of 1000x500 turned by a quarter needs
  // 500x1000.
  const double turned_width =
      std::abs(width * std::cos(radians)) + std::abs(height * std::sin(radians));
  const double turned_height =
      std::abs(height * std::cos(radians)) + std::abs(width * std::sin(radians));
  // Both sizes must pass, as a thin picture can fit until it is turned: 30000x100 passes upright,
  // but at 45 degrees it needs about 21284x21284, which is too large.
  if (can_make_picture(width, height) && can_make_picture(turned_width, turned_height)) return {};
  return fail(
      "{} is too large to export: its picture would be {:.0f}x{:.0f} pixels. Make its box "
      "smaller.",
      name, std::max(width, turned_width), std::max(height, turned_height));
}

/// "#rrggbb", or with an alpha where FFmpeg takes one; the leading '#' may be repeated.
bool is_colour(std::string_view colour, bool with_alpha) {
  // The minimum covers an empty string or one of '#' alone, where the search finds nothing: the
  // view becomes empty and fails on its length. "##ff0000" passes as "ff0000"; "#fff" is refused.
  colour.remove_prefix(std::min(colour.find_first_not_of('#'), colour.size()));
  const bool is_hex = colour.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  return is_hex && (colour.size() == 6 || (with_alpha && colour.size() == 8));
}

Result<void> check_colours(const std::string& name, const ClipLayout& layout,
                           const Canvas& canvas) {
  // Must outlive the loop below, whose entries refer to its strings.
  const TextStyle style = text_style_of(layout);
  struct Used {
    std::string_view what;
    const std::string& colour;
    bool used;
    bool with_alpha;
  };
  // The background gets its alpha from its opacity; "#000000" means none.
  for (const Used& used : {
           Used{"text colour", style.text_color, true, true},
           Used{"background colour", style.background_color, style.background_color != "#000000",
                false},
           Used{"outline colour", style.outline_color, outline_px(layout, canvas) > 0, true},
       }) {
    // A colour that will not be drawn is not judged, so a bad one left in an unused setting does
    // not stop the export.
    if (used.used && !is_colour(used.colour, used.with_alpha)) {
      return fail("{} has a {} that is not a colour: \"{}\". Choose the colour again.", name,
                  used.what, used.colour);
    }
  }
  return {};
}

Result<void> check_clip(const KivoProject& project, const KivoClip& clip, PictureKind kind,
                        const Canvas& canvas) {
  if (kind == PictureKind::text) {
    // A text without a layout is still checked, with the colours that such a plain layout yields.
    const ClipLayout layout = clip.layout.value_or(plain_layout(0.3, 0.4, 0.4, 0.2));
    return check_colours(clip_name(project, clip, kind), layout, canvas);
  }
  // Leaves the kinds that show neither text nor video without a check, as they have no picture to
  // judge.
  if (!shows_video(kind)) return {};
  const std::string name = clip_name(project, clip, kind);
  // Without adjustments there is no saturation to judge.
  if (clip.video_adjustments && !saturation_is_exportable(clip.video_adjustments->saturation)) {
    return fail(
        "{} has a saturation of {}, more than its colours can be mixed by. Set it "
        "between 0 and 200.",
        name, shortest_decimal(clip.video_adjustments->saturation));
  }
  return check_picture_size(name, clip.layout.value_or(default_layout(kind)), canvas);
}

}  // namespace

Result<void> check_exportable(const KivoProject& project, const ExportConfig& config) {
  if (const auto settings = check_settings(config); !settings) return settings;
  const Canvas canvas{static_cast<double>(config.width), static_cast<double>(config.height),
                      config.fps};
  for (const KivoTrack& track : project.timeline.tracks) {
    const TrackRole* role = exported_role(track);
    // A track that is not exported cannot block the export, whatever its clips hold.
    if (role == nullptr) continue;
    for (const KivoClip& clip : track.clips) {
      if (const auto checked = check_clip(project, clip, role->picture, canvas); !checked) {
        return checked;
      }
    }
  }
  return {};
}

}  // namespace kivo
