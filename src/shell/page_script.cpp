/*
 * Builds the script that is injected into the page: Qt's web channel library and the bridge's
 * source, wrapped in one function that is called with the settings. The settings are gathered here
 * as JSON, which is also a valid JavaScript expression and needs no parsing. A missing resource
 * ends the process, while a missing font only leaves its faces out.
 */
#include "shell/page_script.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "config/window.h"
#include "platform/fonts.h"
#include "shell/schemes.h"
#include "shell/text.h"

namespace kivo::shell {
namespace {

QString read_resource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing resource %s", qUtf8Printable(path));
  return QString::fromUtf8(file.readAll());
}

QJsonObject describe_face(std::string_view family, const FontFace& face, const QString& weight) {
  return {{"family", to_qt(family)},
          {"weight", weight},
          {"postscriptName", to_qt(face.postscript_name)},
          {"file", to_qt(face.file.native())}};
}

/// The faces that the page must draw in, by the names that projects and the page use for them.
QJsonArray font_faces() {
  QJsonArray faces;
  if (const auto font = installed_default_font()) {
    faces.append(describe_face(default_font_family, font->regular, "normal"));
    faces.append(describe_face(default_font_family, font->bold, "bold"));
  } else {
    qWarning("%s", font.error().c_str());
  }
  // Subtitles, which the export draws in what the system takes for this name.
  if (const auto font = installed_subtitle_font()) {
    faces.append(describe_face("Arial", *font, "normal"));
  }
  return faces;
}

QString settings_json() {
  QJsonArray prefixes;
  for (const auto prefix : config::openable_url_prefixes) prefixes.append(to_qt(prefix));
  const QJsonObject settings{
      {"assetRoot", asset_root}, {"openableUrlPrefixes", prefixes}, {"fontFaces", font_faces()}};
  return QString::fromUtf8(QJsonDocument(settings).toJson());
}

}  // namespace

QWebEngineScript make_page_script() {
  QWebEngineScript script;
  // One `arg` call fills all three places, so a "%2" inside a source is left alone. The line break
  // after each source keeps a closing `//` comment from swallowing what follows.
  script.setSourceCode(QString("((settings) => {\n%1\n%2\n})(%3);")
                           .arg(read_resource(":/qtwebchannel/qwebchannel.js"),
                                read_resource(":/shell/bridge.js"), settings_json()));
  // Runs before the page's own scripts, which can then rely on `window.kivo`.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // The page's own world; objects made in an isolated one would be invisible to it.
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace kivo::shell
