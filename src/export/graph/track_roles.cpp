/*
 * Answers from one table whether a track is exported and what it shows, and settles whether its
 * clips sound and which label it gets.
 */
#include "export/graph/track_roles.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace kivo {
namespace {

// Static storage, so the pointers that exported_role hands out stay valid.
constexpr auto track_roles = std::to_array<TrackRole>({
    {"video", PictureKind::main_video, true},
    {"pip", PictureKind::picture_in_picture, true},
    {"music", PictureKind::none, true},
    {"voice", PictureKind::none, true},
    {"text", PictureKind::text, false},
    {"subtitle", PictureKind::subtitle, false},
});

}  // namespace

bool shows_video(PictureKind kind) {
  return kind == PictureKind::main_video || kind == PictureKind::picture_in_picture;
}

// Subtitles have a kind of their own but do not count here.
bool shows_picture(PictureKind kind) {
  return shows_video(kind) || kind == PictureKind::text;
}

const TrackRole* exported_role(const KivoTrack& track) {
  const auto* role = std::ranges::find(track_roles, track.kind, &TrackRole::kind);
  if (role == track_roles.end() || track.hidden) return nullptr;
  // A muted "music" track keeps its role; a muted "text" track has none.
  return track.muted && !role->plays_media ? nullptr : role;
}

bool gives_sound(const KivoTrack& track, PictureKind picture, const KivoClip& clip,
                 const KivoAsset& asset, const SourceFacts& facts) {
  // Only a clip with a picture can be detached from its sound; music and voice ignore the setting.
  const bool detached = picture != PictureKind::none && !clip.source_audio_enabled.value_or(true);
  // The probe knows better than the project: a file may have lost its sound since it was
  // imported, and a project written by hand may claim any.
  return !track.muted && !detached && facts.has_sound.value_or(asset.has_audio.value_or(true));
}

std::string track_label(const std::string& id, std::size_t position, std::set<std::string>& taken) {
  constexpr std::string_view plain_characters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
  const bool plain = id.find_first_not_of(plain_characters) == std::string::npos;
  // Only a plain id is recorded as taken. If "a" comes twice, the second time at position 3, that
  // one becomes "track.3", whose dot no plain id can contain.
  return plain && taken.insert(id).second ? id : fmt::format("track.{}", position);
}

}  // namespace kivo
