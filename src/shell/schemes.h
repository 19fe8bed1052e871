#pragma once

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include "lib/page_files.h"

namespace kivo::shell {

inline constexpr const char* app_scheme = "app";
inline constexpr const char* app_root = "app://localhost/";
inline constexpr const char* asset_scheme = "asset";
/// Followed by a percent-encoded local path.
inline constexpr const char* asset_root = "asset://localhost/";

/// Must run before the application object exists.
void register_schemes();

bool same_origin(const QUrl& left, const QUrl& right);

/// Serves the embedded page.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  explicit AppSchemeHandler(std::span<const EmbeddedFile> files) : files_(files) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::span<const EmbeddedFile> files_;
};

/// Serves local files, to the application's own page alone.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  explicit AssetSchemeHandler(QUrl page_url) : page_url_(std::move(page_url)) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QUrl page_url_;
};

}  // namespace kivo::shell
