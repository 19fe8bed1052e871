#include "lib/media/reverse_render.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "lib/media/preview_copy.h"
#include "lib/media/probe.h"
#include "platform/files.h"
#include "utils/parse_number.h"
#include "utils/text.h"
#include "utils/tool_output.h"
#include "utils/tool_run.h"

namespace kivo {
namespace {

/// Fills gaps with silence and makes the sound begin at time zero, by padding or by trimming.
constexpr const char* sound_from_zero = "aresample=async=1:first_pts=0";

Args picture_encoding() {
  return {"-c:v", "libx264", "-preset", "fast", "-crf", "23"};
}

Args sound_encoding() {
  return {"-c:a", "aac", "-b:a", "192k"};
}

/// Of the layouts that are not named here, none in use takes more than 8 bytes.
double bytes_per_pixel(std::string_view format) {
  if (format == "yuv420p" || format == "yuvj420p") return 1.5;
  return format == "yuv420p10le" || format.ends_with("422p") || format.ends_with("444p") ? 3 : 8;
}

double frame_bytes(const MediaStreamInfo& video) {
  return bytes_per_pixel(video.pixel_format.value_or("")) * video.width.value_or(0) *
         video.height.value_or(0);
}

double sound_bytes_per_second(const MediaStreamInfo& audio) {
  return double{sizeof(float)} * audio.sample_rate.value_or(0) * audio.channels.value_or(0);
}

double seconds_of(const MediaInfo& info) {
  return static_cast<double>(info.duration_ms.value_or(0)) / 1000;
}

bool needs_pieces(const MediaInfo& info, double max_decoded_bytes) {
  if (!info.video || info.is_image) return false;
  // Browser and screen recordings often do not say how long they are.
  if (!info.duration_ms || !info.video->fps) return true;
  const double per_second = frame_bytes(*info.video) * *info.video->fps +
                            (info.audio ? sound_bytes_per_second(*info.audio) : 0);
  return per_second * seconds_of(info) > max_decoded_bytes;
}

/// One stream of the video on its way through the work folder.
struct Stream {
  /// Of its pieces and of the file in which they are joined.
  std::string extension;
  Args cut_options;
  Args reverse_options;
  Args join_options;
};

Stream picture_stream(const MediaStreamInfo& video, double piece_bytes) {
  const double frames = std::clamp(std::floor(piece_bytes / frame_bytes(video)), 1.0, 1e6);
  return {
      .extension = "mp4",
      // A quick, nearly lossless copy with a key frame every so many frames, cut at each of them.
      .cut_options = {"-an", "-vf", even_size_filter(), "-vsync", "cfr", "-c:v", "libx264",
                      "-preset", "superfast", "-crf", "14", "-bf", "0", "-g",
                      fmt::format("{}", frames), "-sc_threshold", "0", "-segment_time", "0.0001"},
      // The joins need a length finer than milliseconds, and no reordered frames to overlap them.
      .reverse_options = join_args(
          {{"-vf", "reverse"}, picture_encoding(), {"-bf", "0", "-movie_timescale", "1000000"}}),
  };
}

Stream sound_stream(const MediaStreamInfo& audio, double piece_bytes) {
  const double seconds = std::clamp(piece_bytes / sound_bytes_per_second(audio), 0.1, 600.0);
  return {
      .extension = "wav",
      .cut_options = {"-vn", "-af", sound_from_zero, "-c:a", "pcm_f32le", "-segment_time",
                      fmt::format("{:.3f}", seconds)},
      .reverse_options = {"-af", "areverse", "-c:a", "pcm_f32le"},
      .join_options = {"-rf64", "auto"},
  };
}

/// Cuts in one decoding pass and not by seeking, which is inexact in many formats: every frame
/// and every sample lands in exactly one piece. Owns its work folder.
class PiecewiseReversal {
 public:
  explicit PiecewiseReversal(fs::path folder) : folder_(std::move(folder)) {}
  PiecewiseReversal(const PiecewiseReversal&) = delete;
  ~PiecewiseReversal() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  Result<ProcessOutput> render(const MediaInfo& input, std::string_view output_path,
                               double piece_bytes) {
    std::vector<Stream> streams{picture_stream(*input.video, piece_bytes)};
    if (input.audio) streams.push_back(sound_stream(*input.audio, piece_bytes));
    if (!cut(input.path, streams)) return last_run_;
    for (const Stream& stream : streams) {
      if (!reverse_and_join(stream)) return last_run_;
    }

    Args args = ffmpeg_input_args(joined(streams.front()));
    if (input.audio) {
      const auto sound = sound_args(joined(streams.front()), joined(streams.back()));
      if (!sound) return fail(sound.error());
      args = join_args({args, *sound});
    }
    ffmpeg(join_args({args, {"-c:v", "copy"}, ffmpeg_output_args(output_path)}));
    return last_run_;
  }

 private:
  bool ffmpeg(const Args& args) {
    last_run_ = run_tool("ffmpeg", join_args({{"-y"}, args}), ToolJob::transcode);
    return last_run_ && last_run_->status.success();
  }

  std::string piece(const Stream& stream, int index) const {
    return folder_ / fmt::format("{}.{}", index, stream.extension);
  }

  std::string joined(const Stream& stream) const {
    return folder_ / ("joined." + stream.extension);
  }

  bool cut(std::string_view input_path, const std::vector<Stream>& streams) {
    const std::string numbered = replace_all(folder_.string(), "%", "%%") + "/%d.";
    Args args = ffmpeg_input_args(input_path);
    for (const Stream& stream : streams) {
      args = join_args({args,
                        {"-sn", "-map_chapters", "-1", "-f", "segment", "-reset_timestamps", "1"},
                        stream.cut_options,
                        ffmpeg_output_args(numbered + stream.extension)});
    }
    return ffmpeg(args);
  }

  bool reverse_and_join(const Stream& stream) {
    std::string list;
    for (int index = 0; path_exists(piece(stream, index)); ++index) {
      const std::string forward = piece(stream, index);
      const std::string backward = fmt::format("{}.reversed.{}", forward, stream.extension);
      if (!ffmpeg(join_args({ffmpeg_input_args(forward), stream.reverse_options,
                             ffmpeg_output_args(backward)}))) {
        return false;
      }
      std::ignore = remove_file(forward);
      // A bare name would be resolved as a URL against the list's own path, which "?" cuts short.
      list.insert(0, fmt::format("file 'file:{}'\n", replace_all(backward, "'", R"('\'')")));
    }

    const std::string list_path = folder_ / "pieces.txt";
    if (const auto saved = replace_file(list_path, list); !saved) {
      last_run_ = fail(saved.error());
      return false;
    }
    return ffmpeg(join_args({{"-f", "concat", "-safe", "0"},
                             ffmpeg_input_args(list_path),
                             {"-c", "copy"},
                             stream.join_options,
                             ffmpeg_output_args(joined(stream))}));
  }

  /// Picture and sound began together, so backwards they must end together.
  static Result<Args> sound_args(std::string_view picture_path, std::string_view sound_path) {
    const auto picture = probe_media(picture_path);
    if (!picture) return fail(picture.error());
    const auto sound = probe_media(sound_path);
    if (!sound) return fail(sound.error());
    const double delay_seconds = seconds_of(*picture) - seconds_of(*sound);
    return join_args({{"-itsoffset", fmt::format("{:.3f}", delay_seconds)},
                      ffmpeg_input_args(sound_path),
                      {"-af", sound_from_zero},
                      sound_encoding()});
  }

  fs::path folder_;
  Result<ProcessOutput> last_run_;
};

/// Where a stream's decoded frames begin and end, in seconds of the file's own clock. Packets would
/// not do: a sound encoder's priming packets lie before the start, and its decoder drops them.
struct Span {
  double start = 0;
  double end = 0;
};

/// Reads the frames of the stream in this interval of ffprobe's "-read_intervals".
std::optional<Span> frames_span(std::string_view input_path, std::string_view stream,
                                std::string_view interval) {
  const auto output =
      run_tool("ffprobe",
               join_args({{"-v", "error", "-select_streams", std::string(stream), "-read_intervals",
                           std::string(interval), "-show_entries",
                           "frame=pts_time,pkt_duration_time,duration_time", "-of",
                           "default=noprint_wrappers=1"},
                          ffprobe_input_args(input_path)}),
               ToolJob::frames);
  if (!output || !output->status.success()) return std::nullopt;
  std::optional<Span> span;
  std::optional<double> pts;
  for (const std::string_view line : split_lines(output->out)) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const auto value = parse_number<double>(line.substr(equals + 1));
    if (key == "pts_time") {
      pts = value;
      if (!pts) continue;
      if (!span) span = Span{*pts, *pts};
      span->start = std::min(span->start, *pts);
      span->end = std::max(span->end, *pts);
    } else if (pts && value && span) {
      span->end = std::max(span->end, *pts + *value);
    }
  }
  return span;
}

std::optional<Span> stream_span(std::string_view input_path, std::string_view stream,
                                double seconds) {
  // A sound decoder drops its first packets, which count as read all the same.
  const auto first = frames_span(input_path, stream, "%+#8");
  // A seek lands before the time that it names, so three seconds take in every format's last
  // frames.
  const auto last =
      frames_span(input_path, stream, fmt::format("{:.3f}%", std::max(0.0, seconds - 3)));
  if (!first || !last) return std::nullopt;
  return Span{first->start, last->end};
}

/// Backwards, the last picture comes first, at time zero, and each sound must keep its distance
/// from the pictures: a sound that went on after the last picture is cut, and one that ended
/// before it begins after a silence.
Args whole_stream_args(std::string_view input_path, double seconds) {
  const auto picture = stream_span(input_path, "v:0", seconds);
  const auto sound = stream_span(input_path, "a:0", seconds);
  if (!picture || !sound) {
    return {"-vf", fmt::format("reverse,{}", even_size_filter()), "-af",
            fmt::format("areverse,{}", sound_from_zero)};
  }
  // Both reverse filters keep the times of their input and reorder only the content.
  const double sound_shift = picture->end - sound->start - sound->end;
  return {"-copyts", "-vf",
          fmt::format("reverse,setpts=PTS-{:.6f}/TB,{}", picture->start, even_size_filter()), "-af",
          fmt::format("areverse,asetpts=PTS+({:.6f})/TB,{}", sound_shift, sound_from_zero)};
}

Result<ProcessOutput> render_whole(std::string_view input_path, std::string_view output_path,
                                   double seconds) {
  return run_tool("ffmpeg",
                  join_args({{"-y"},
                             ffmpeg_input_args(input_path),
                             {"-map", "0:v:0", "-map", "0:a:0?"},
                             whole_stream_args(input_path, seconds),
                             picture_encoding(),
                             sound_encoding(),
                             ffmpeg_output_args(output_path)}),
                  ToolJob::transcode);
}

}  // namespace

Result<ProcessOutput> render_reversed(std::string_view input_path, std::string_view output_path,
                                      double max_decoded_bytes) {
  // An input that cannot be probed is left for ffmpeg to refuse.
  const auto input = probe_media(input_path);
  if (!input || !needs_pieces(*input, max_decoded_bytes)) {
    return render_whole(input_path, output_path, input ? seconds_of(*input) : 0);
  }

  const auto temp_dir = user_temp_dir();
  if (!temp_dir) return fail(temp_dir.error());
  const fs::path folder = *temp_dir / fs::path(output_path).stem();
  if (const auto created = create_folders(folder); !created) return fail(created.error());
  // Half, to leave the encoder room for the frames that it holds itself.
  return PiecewiseReversal(folder).render(*input, output_path, max_decoded_bytes / 2);
}

}  // namespace kivo
