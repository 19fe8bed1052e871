/*
 * Answers a page request from embedded files held as Brotli data. The path becomes a key, a few
 * candidate keys are looked up in turn, and the first one found is decompressed and returned with
 * the content type of its extension.
 */
#include "lib/page_files.h"

#include <algorithm>
#include <array>

#include <brotli/decode.h>

#include "platform/owned.h"

namespace kivo {
namespace {

std::string_view content_type_of(std::string_view key) {
  constexpr std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html"},    {".js", "text/javascript"}, {".css", "text/css"},
      {".svg", "image/svg+xml"}, {".png", "image/png"},
  };
  for (const auto& [extension, type] : types) {
    if (key.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

std::optional<std::string> decompress(std::string_view compressed) {
  const Owned<BrotliDecoderState> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr),
                                          BrotliDecoderDestroyInstance);
  const auto* input = reinterpret_cast<const std::uint8_t*>(compressed.data());
  std::size_t input_left = compressed.size();
  std::string bytes;
  for (;;) {
    // With no room offered, the decoder keeps its output in a buffer of its own, from which it is
    // taken piece by piece below.
    std::size_t no_room = 0;
    const auto state = BrotliDecoderDecompressStream(decoder.get(), &input_left, &input, &no_room,
                                                     nullptr, nullptr);
    std::size_t size = 0;
    const auto* output = BrotliDecoderTakeOutput(decoder.get(), &size);
    // The decoder owns these bytes only until its next call, so they are copied at once.
    bytes.append(output, output + size);
    if (state == BROTLI_DECODER_RESULT_SUCCESS) return bytes;
    // The first call already had the whole input, so a demand for more means that the data is cut
    // short, which fails like corrupt data.
    if (state != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
  }
}

}  // namespace

std::optional<PageFile> serve_page_file(std::span<const EmbeddedFile> files,
                                        std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  const std::string key = "/" + std::string(path);
  // For "/about" these are "/about", "/about.html", "/about/index.html" and "/index.html"; the
  // last gives an unknown path the start page.
  const std::array<std::string, 4> candidates{key, key + ".html", key + "/index.html",
                                              "/index.html"};
  for (const std::string& candidate : candidates) {
    const auto file = std::ranges::find(files, candidate, &EmbeddedFile::key);
    if (file == files.end()) continue;
    auto bytes = decompress(file->compressed);
    if (!bytes) return std::nullopt;
    // The type comes from the key that matched, since a request such as "/about" has no extension.
    return PageFile{content_type_of(file->key), std::move(*bytes)};
  }
  return std::nullopt;
}

}  // namespace kivo
