#include "shell/schemes.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "platform/fonts.h"
#include "shell/text.h"

namespace kivo::shell {
namespace {

using Job = QWebEngineUrlRequestJob;

QString requested_path(const Job& job) {
  return QUrl::fromPercentEncoding(job.requestUrl().path(QUrl::FullyEncoded).mid(1).toUtf8());
}

}  // namespace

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
  if (!same_origin(job->initiator(), page_url_) || requested.split('/').contains("..")) {
    return job->fail(Job::RequestDenied);
  }
  const auto path = resolve_font_file(requested.toStdString());
  if (!path) return job->fail(Job::UrlNotFound);

  const QFileInfo info(*path);
  if (!info.exists()) return job->fail(Job::UrlNotFound);
  // Given an open file, the web view answers range requests itself and reads only what it needs.
  auto* file = new QFile(*path, job);
  if (!info.isFile() || !file->open(QIODevice::ReadOnly)) return job->fail(Job::RequestDenied);
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
  job->reply(type.name().toUtf8(), file);
}

}  // namespace kivo::shell
