/*
 * Serves a file's bytes up to the size noted at opening, so that later additions stay unseen.
 */
#include "shell/opened_file.h"

#include <algorithm>

namespace kivo::shell {

bool OpenedFile::open_to_read() {
  if (!file_.open(QIODevice::ReadOnly)) return false;
  size_ = file_.size();
  return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 OpenedFile::readData(char* data, qint64 max_size) {
  const qint64 wanted = std::min(max_size, size_ - pos());
  if (wanted <= 0) return 0;
  if (!file_.seek(pos())) return -1;
  const qint64 read = file_.read(data, wanted);
  // Nothing read before the noted size means that the file was cut: an error, not its end.
  return read > 0 ? read : -1;
}

}  // namespace kivo::shell
