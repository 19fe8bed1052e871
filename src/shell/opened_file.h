#pragma once

#include <QFile>
#include <QIODevice>
#include <filesystem>

namespace kivo::shell {

/// A file as it was when it was opened. The web view reads it for as long as a video plays, and
/// must never find it shorter than it was told: bytes that are gone since read as an error.
class OpenedFile : public QIODevice {
 public:
  OpenedFile(const std::filesystem::path& path, QObject* parent) : QIODevice(parent), file_(path) {}

  bool open_to_read();
  bool isSequential() const override { return false; }
  qint64 size() const override { return size_; }

 protected:
  qint64 readData(char* data, qint64 max_size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QFile file_;
  qint64 size_ = 0;
};

}  // namespace kivo::shell
