/*
 * Describes a project as nested plain structs: a project holds assets and a timeline, the timeline
 * holds tracks, and tracks hold clips. A clip refers to its asset by id, not by pointer, so a
 * lookup may find nothing. Each struct's json_record() ties JSON names to members, and those names
 * are the contract with the page: a member can be renamed freely, its JSON name cannot. The
 * functions at the end work out times from the clips alone.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

// The project document. The page owns and edits it; the core only reads it and builds the default.

namespace kivo {

/// One cue, in timeline time (not relative to its clip); the end is exclusive.
struct SubtitleItem {
  // Being in timeline time, cues must move along with their clip: if a clip moves by 1000, its cue
  // at 5200 has to become 6200.
  std::uint64_t start_ms = 0;
  // With the end exclusive, a cue of 1000 to 2000 and one of 2000 to 3000 touch without
  // overlapping.
  std::uint64_t end_ms = 0;
  std::string text;

  static constexpr auto json_record() {
    using R = SubtitleItem;
    return json::record("SubtitleItem", json::field("start_ms", &R::start_ms),
                        json::field("end_ms", &R::end_ms), json::field("text", &R::text));
  }
};

/// Percent figures; the defaults leave the picture unchanged.
struct VideoAdjustments {
  double brightness = 100;
  // The neutral points differ: 50 here, 0 for shadows and 100 for the rest, so one number cannot
  // reset them all.
  double contrast = 50;
  double highlights = 100;
  double exposure = 100;
  double shadows = 0;
  double sharpness = 100;
  // The export check refuses a value that saturation_is_exportable() rejects, and asks for one
  // between 0 and 200.
  double saturation = 100;
  double temperature = 100;
  double tint = 100;

  static constexpr auto json_record() {
    using R = VideoAdjustments;
    return json::record(
        "VideoAdjustments", json::field("brightness", &R::brightness),
        json::field("contrast", &R::contrast), json::field("highlights", &R::highlights),
        json::field("exposure", &R::exposure), json::field("shadows", &R::shadows),
        json::field("sharpness", &R::sharpness), json::field("saturation", &R::saturation),
        json::field("temperature", &R::temperature), json::field("tint", &R::tint));
  }
};

/// Fades in seconds, volume in percent. `speed` is stored only: the clip's own speed decides.
struct AudioAdjustments {
  // Seconds, unlike the clip's own times: a fade of 500 ms is 0.5 here.
  double fade_in = 0;
  double fade_out = 0;
  double volume = 100;
  double speed = 1;
  std::string noise_reduction = "none";
  std::string equalizer = "original";
  std::string reverb = "original";

  static constexpr auto json_record() {
    using R = AudioAdjustments;
    return json::record("AudioAdjustments", json::field("fadeIn", &R::fade_in),
                        json::field("fadeOut", &R::fade_out), json::field("volume", &R::volume),
                        json::field("speed", &R::speed),
                        json::field("noiseReduction", &R::noise_reduction),
                        json::field("equalizer", &R::equalizer), json::field("reverb", &R::reverb));
  }
};

/// The box is in fractions of the canvas and the rotation in radians; text sizes and the `_ref`
/// measurements are pixels of a frame 1920 wide.
struct ClipLayout {
  double x = 0;
  double y = 0;
  // As a fraction, 0.5 is 960 pixels on a canvas 1920 wide and 640 on one 1280 wide, so a layout
  // fits any export size.
  double w = 0;
  double h = 0;
  // The export check reads an unset rotation as 0. A quarter turn is about 1.5708, not 90.
  std::optional<double> rotation;
  std::optional<double> opacity;
  // Has to be scaled by the canvas width: 48 stands for 48 * 1280 / 1920 = 32 pixels on a canvas
  // 1280 wide.
  std::optional<double> font_size;
  std::optional<double> line_height;
  std::optional<double> letter_spacing;
  std::optional<std::string> font_weight;
  std::optional<std::string> font_style;
  std::optional<double> measured_text_width_ref;
  std::optional<double> measured_text_height_ref;
  std::optional<std::vector<std::vector<double>>> char_x_offsets_ref;
  std::optional<std::vector<std::vector<double>>> char_y_offsets_ref;
  std::optional<std::string> text_align;
  std::optional<double> reference_height;
  std::optional<bool> auto_size;
  // The export check wants six hex digits, or eight with an alpha, after the '#'; the outline
  // colour follows the same rule.
  std::optional<std::string> text_color;
  // Six hex digits only, since the alpha has a field of its own below. "#000000" stands for no
  // background.
  std::optional<std::string> background_color;
  std::optional<double> background_color_opacity;
  std::optional<std::string> outline_color;
  // While the outline comes out at 0 pixels, the export check does not judge its colour.
  std::optional<double> outline_width;
  std::optional<std::string> font_family;
  std::optional<std::string> font_file;
  /// A negative value mirrors the clip.
  std::optional<double> scale_x;
  // The export check reads an unset scale as 1, on either axis.
  std::optional<double> scale_y;

  static constexpr auto json_record() {
    using R = ClipLayout;
    // These names are camelCase, while the clip around them uses snake_case: `font_size` is
    // "fontSize" here, but `start_ms` stays "start_ms" there.
    return json::record(
        "ClipLayout", json::field("x", &R::x), json::field("y", &R::y), json::field("w", &R::w),
        json::field("h", &R::h), json::field("rotation", &R::rotation),
        json::field("opacity", &R::opacity), json::field("fontSize", &R::font_size),
        json::field("lineHeight", &R::line_height),
        json::field("letterSpacing", &R::letter_spacing),
        json::field("fontWeight", &R::font_weight), json::field("fontStyle", &R::font_style),
        json::field("measuredTextWidthRef", &R::measured_text_width_ref),
        json::field("measuredTextHeightRef", &R::measured_text_height_ref),
        json::field("charXOffsetsRef", &R::char_x_offsets_ref),
        json::field("charYOffsetsRef", &R::char_y_offsets_ref),
        json::field("textAlign", &R::text_align),
        json::field("referenceHeight", &R::reference_height),
        json::field("autoSize", &R::auto_size), json::field("textColor", &R::text_color),
        json::field("backgroundColor", &R::background_color),
        json::field("backgroundColorOpacity", &R::background_color_opacity),
        json::field("outlineColor", &R::outline_color),
        json::field("outlineWidth", &R::outline_width), json::field("fontFamily", &R::font_family),
        json::field("fontFile", &R::font_file), json::extra_field("scaleX", &R::scale_x),
        json::extra_field("scaleY", &R::scale_y));
  }
};

/// Plays `duration_ms` times `speed` of its source, from `in_ms`.
struct KivoClip {
  std::string id;
  // Compared with KivoAsset::id. Code that looks it up must cope with no match, as clip_name()
  // does.
  std::string asset_id;
  std::uint64_t start_ms = 0;
  // Measured on the timeline, not in the source: 2000 at speed 2 uses 4000 ms of source, so with
  // `in_ms` 500 it plays source time 500 to 4500.
  std::uint64_t duration_ms = 0;
  // In source time, and not multiplied by the speed.
  std::uint64_t in_ms = 0;
  std::optional<std::string> content;
  // When unset, the export check uses a default layout that depends on the kind of picture.
  std::optional<ClipLayout> layout;
  std::optional<std::vector<SubtitleItem>> subtitle_items;
  // source_time_ms() takes both unset and 0 as normal speed, so a zero never freezes the clip on
  // one frame.
  std::optional<double> speed;
  std::optional<VideoAdjustments> video_adjustments;
  std::optional<AudioAdjustments> audio_adjustments;
  std::optional<bool> source_audio_enabled;
  std::optional<std::string> detached_audio_asset_id;
  std::optional<std::string> detached_audio_clip_id;

  static constexpr auto json_record() {
    using R = KivoClip;
    return json::record(
        "KivoClip", json::field("id", &R::id), json::field("asset_id", &R::asset_id),
        json::field("start_ms", &R::start_ms), json::field("duration_ms", &R::duration_ms),
        json::field("in_ms", &R::in_ms), json::field("content", &R::content),
        json::field("layout", &R::layout), json::field("subtitle_items", &R::subtitle_items),
        json::field("speed", &R::speed), json::field("video_adjustments", &R::video_adjustments),
        json::field("audio_adjustments", &R::audio_adjustments),
        json::field("source_audio_enabled", &R::source_audio_enabled),
        json::field("detached_audio_asset_id", &R::detached_audio_asset_id),
        json::field("detached_audio_clip_id", &R::detached_audio_clip_id));
  }
};

/// `kind` is "video", "pip", "text", "music", "voice" or "subtitle".
struct KivoTrack {
  std::string id;
  // The export check asks exported_role() about the track and skips all its clips when that gives
  // no role.
  std::string kind;
  std::string name;
  bool locked = false;
  bool muted = false;
  bool hidden = false;
  // Need not be in time order for project_duration_ms(), which looks at each clip. Clips of hidden
  // and muted tracks count towards the length too.
  std::vector<KivoClip> clips;

  static constexpr auto json_record() {
    using R = KivoTrack;
    return json::record("KivoTrack", json::field("id", &R::id), json::field("kind", &R::kind),
                        json::field("name", &R::name), json::field("locked", &R::locked),
                        json::field("muted", &R::muted), json::field("hidden", &R::hidden),
                        json::field("clips", &R::clips));
  }
};

/// A later track is drawn over an earlier one.
struct Timeline {
  // The order carries meaning: sorting the tracks would change which picture covers which.
  std::vector<KivoTrack> tracks;

  static constexpr auto json_record() {
    using R = Timeline;
    return json::record("Timeline", json::field("tracks", &R::tracks));
  }
};

// A source file that clips share by id, so several clips can show different parts of it.
struct KivoAsset {
  std::string id;
  std::string path;
  std::uint64_t added_at_ms = 0;
  // Optional, so that an unset length stays distinct from a length of 0.
  std::optional<std::uint64_t> duration_ms;
  std::optional<bool> has_audio;

  static constexpr auto json_record() {
    using R = KivoAsset;
    return json::record("KivoAsset", json::field("id", &R::id), json::field("path", &R::path),
                        json::field("added_at_ms", &R::added_at_ms),
                        json::field("duration_ms", &R::duration_ms),
                        json::field("has_audio", &R::has_audio));
  }
};

struct KivoProject {
  std::uint32_t version = 1;
  std::string project_id;
  std::string name;
  // The export check builds its canvas from the width and height in ExportConfig, not from this.
  std::optional<std::string> canvas_ratio;
  // The export has a rate of its own, ExportConfig::fps, which may differ from this one.
  double fps = 30;
  std::uint64_t created_at_ms = 0;
  std::uint64_t updated_at_ms = 0;
  std::vector<KivoAsset> assets;
  Timeline timeline;

  static constexpr auto json_record() {
    using R = KivoProject;
    return json::record("KivoProject", json::field("version", &R::version),
                        json::field("project_id", &R::project_id), json::field("name", &R::name),
                        json::field("canvas_ratio", &R::canvas_ratio), json::field("fps", &R::fps),
                        json::field("created_at_ms", &R::created_at_ms),
                        json::field("updated_at_ms", &R::updated_at_ms),
                        json::field("assets", &R::assets), json::field("timeline", &R::timeline));
  }
};

/// Where the clip ends on the timeline; saturates instead of wrapping round.
std::uint64_t clip_end_ms(const KivoClip& clip);

/// The time of the clip's source, in milliseconds, that shows at a time of the timeline. The page
/// reckons alike: tests/documents/clip-rules.json holds both sides to it.
double source_time_ms(const KivoClip& clip, double timeline_ms);

/// The latest end of any clip; 0 without clips.
std::uint64_t project_duration_ms(const KivoProject& project);

}  // namespace kivo
