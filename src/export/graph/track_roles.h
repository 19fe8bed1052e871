#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "document/document.h"
#include "export/graph/export_graph.h"

// What each kind of track gives the export.
namespace kivo {

enum class PictureKind { none, main_video, picture_in_picture, text, subtitle };

/// A video or a still, on the main track or over it.
bool shows_video(PictureKind kind);

/// A layer of the picture: a video, a still or a text.
bool shows_picture(PictureKind kind);

struct TrackRole {
  std::string_view kind;
  PictureKind picture;
  /// Whether the track's clips play an asset, and so may have sound.
  bool plays_media;
};

/// Nothing for a track that the export leaves out. Muting a media track takes only its sound.
const TrackRole* exported_role(const KivoTrack& track);

/// Whether a clip of the track plays the sound of its asset.
bool gives_sound(const KivoTrack& track, PictureKind picture, const KivoClip& clip,
                 const KivoAsset& asset, const SourceFacts& facts);

/// Labels cannot be escaped, so a track whose id is unusual or taken goes by its position.
std::string track_label(const std::string& id, std::size_t position, std::set<std::string>& taken);

}  // namespace kivo
