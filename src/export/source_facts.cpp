/*
 * Gathers what the export needs to know about a source file and notices when a file changes. One
 * probe supplies the facts; a value the probe lacks falls back to zero, an empty string or the
 * field's default, so only a failed probe is an error. Separately, a version string is noted for
 * each path and later computed again for comparison.
 */
#include "export/source_facts.h"

#include <algorithm>
#include <array>

#include "lib/media/probe.h"
#include "lib/media/source_version.h"

namespace kivo {
namespace {

/// Containers that know where their key frames are. In others, such as MPEG-TS, a seek lands
/// between two of them and the picture resumes only at the next.
constexpr std::array indexed_formats{"mov,", "matroska,", "avi", "wav", "mp3", "flac"};

}  // namespace

Result<SourceFacts> read_source_facts(const std::string& path) {
  // A photo as FFmpeg decodes it, before it is turned.
  const auto info = probe_streams(path);
  if (!info) return fail(info.error());

  SourceFacts facts;
  const std::string format = info->format_name.value_or("");
  facts.is_still = info->is_image;
  // A photo gets false for this and the next flag, whatever its stream says.
  facts.is_untagged_hd = !info->is_image && info->video && info->video->is_untagged_hd;
  facts.is_plain_bt709 = !info->is_image && info->video &&
                         (info->video->is_untagged_hd || info->video->is_bt709) &&
                         info->video->pixel_format.value_or("") == "yuv420p";
  // The format name can be a list, such as "mov,mp4,m4a", so the prefix is matched; the comma in
  // "mov," ends the first name of that list.
  facts.seeks_exactly = std::ranges::any_of(
      indexed_formats, [&](const char* name) { return format.starts_with(name); });
  if (info->video) {
    facts.width = info->video->width.value_or(0);
    facts.height = info->video->height.value_or(0);
  }
  if (info->video && !info->is_image) facts.frame_rate = info->video->fps.value_or(0);
  if (info->video && info->is_image) {
    facts.codec = info->video->codec_name.value_or("");
    facts.orientation = photo_orientation(*info);
    facts.pixel_format = info->video->pixel_format.value_or("");
  }
  facts.duration_ms = info->duration_ms.value_or(0);
  constexpr std::uint64_t usual_shortfall_ms = 500;
  // Sound may end up to 500 ms early and still count as lasting: in a file of 10,000 ms, 9,600 ms
  // passes and 9,400 ms does not. If the file's own duration is unknown, any known sound duration
  // passes, because an empty optional compares below every value.
  facts.sound_lasts = info->first_audio_duration_ms &&
                      *info->first_audio_duration_ms + usual_shortfall_ms >= info->duration_ms;
  facts.channels = info->first_audio_channels.value_or(facts.channels);
  const auto picture_start = info->first_video_start_seconds;
  const auto sound_start = info->first_audio_start_seconds;
  const bool counts_from_streams_read = format == "mpegts" || format == "mpeg";
  // Both start times are needed, as each delay is measured from the earlier one. A picture at 1.5
  // s with sound at 1.4 s gives delays of 0.1 and 0, so at least one is zero.
  if (counts_from_streams_read && !facts.is_still && picture_start && sound_start) {
    const double first = std::min(*picture_start, *sound_start);
    facts.picture_delay_seconds = *picture_start - first;
    facts.sound_delay_seconds = *sound_start - first;
  }
  facts.has_sound = info->audio.has_value();
  facts.has_picture = info->video.has_value();
  return facts;
}

namespace {

std::string version_of(const std::string& path) {
  const auto name = versioned_name(path);
  return name ? name->version_part : "";
}

}  // namespace

std::vector<SourceVersion> note_source_versions(const std::vector<std::string>& paths) {
  std::vector<SourceVersion> sources;
  for (const std::string& path : paths) sources.push_back({path, version_of(path)});
  return sources;
}

std::optional<std::string> first_changed_source(const std::vector<SourceVersion>& sources) {
  for (const SourceVersion& source : sources) {
    // An empty version leaves nothing to compare with, so the source is passed over. The reverse
    // does count as a change: a file that had a version and now yields none differs from what was
    // noted.
    if (source.version.empty()) continue;
    if (version_of(source.path) != source.version) return source.path;
  }
  return std::nullopt;
}

}  // namespace kivo
