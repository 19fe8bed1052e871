/*
 * Registers the two URL schemes and answers the requests made through them. Page files are sent
 * whole from memory, while assets are read from disk as the web view asks for them. Each reply
 * body is a child of its job and is freed with it, also when the job fails.
 */
#include "shell/schemes.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "lib/byte_range.h"
#include "platform/fonts.h"
#include "shell/opened_file.h"
#include "shell/text.h"

namespace kivo::shell {
namespace {

using Job = QWebEngineUrlRequestJob;

QString requested_path(const Job& job) {
  // Drops the leading slash, then decodes exactly once: "/%2Fhome%2Fa%20b.mp4" gives "/home/a
  // b.mp4", and a literal "%20" in a name, sent as "%2520", survives.
  return QUrl::fromPercentEncoding(job.requestUrl().path(QUrl::FullyEncoded).mid(1).toUtf8());
}

std::optional<std::string> range_header(const Job& job) {
  const auto headers = job.requestHeaders();
  for (auto header = headers.begin(); header != headers.end(); ++header) {
    if (header.key().compare("range", Qt::CaseInsensitive) == 0) return header->toStdString();
  }
  return std::nullopt;
}

}  // namespace

// Qt needs this before the application object is created.
void register_schemes() {
  for (const char* name : {app_scheme, asset_scheme}) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

bool same_origin(const QUrl& left, const QUrl& right) {
  return left.scheme() == right.scheme() && left.authority() == right.authority();
}

void AppSchemeHandler::requestStarted(Job* job) {
  const auto file = serve_page_file(files_, job->requestUrl().path().toStdString());
  if (!file) return job->fail(Job::UrlNotFound);
  auto* body = new QBuffer(job);
  body->setData(QByteArray::fromStdString(file->bytes));
  job->reply(to_qt(file->content_type).toUtf8(), body);
}

void AssetSchemeHandler::requestStarted(Job* job) {
  const QString requested = requested_path(*job);
  // Tested after decoding, so "%2E%2E" counts as ".." too; a name such as "a..b" passes, since
  // only whole segments are compared.
  if (!same_origin(job->initiator(), page_url_) || requested.split('/').contains("..")) {
    return job->fail(Job::RequestDenied);
  }
  const auto path = resolve_font_file(requested.toStdString());
  if (!path) return job->fail(Job::UrlNotFound);

  const QFileInfo info(*path);
  if (!info.exists()) return job->fail(Job::UrlNotFound);
  auto* file = new OpenedFile(*path, job);
  if (!info.isFile() || !file->open_to_read()) return job->fail(Job::RequestDenied);
  // The web view cuts the range from the file itself, but one that starts at or past the end would
  // take the whole program down; a file may shrink between two requests of a playing video.
  const auto range = range_header(*job);
  // Uses the size that `OpenedFile` noted, which is also what the web view is told. In a file of
  // 1000 bytes, a range from 1000 is refused.
  if (!is_range_satisfiable(range, static_cast<std::uint64_t>(file->size()))) {
    return job->fail(Job::RequestFailed);
  }
  // Goes by the file's name alone, without reading its content.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
  job->reply(type.name().toUtf8(), file);
}

}  // namespace kivo::shell
