/*
 * Reads the whole file as bytes once and cuts it into lines; a file that does not open leaves the
 * list empty.
 */
#include "fileviewermodel.h"

#include <QFile>

CFileViewModel::CFileViewModel(const CString& path) : m_path(path) {
  QString name = path.ToQString();
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  qsizetype start = 0;
  // "a\r\nb" gives "a" and "b"; a line feed at the very end adds no empty line.
  while (start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    const qsizetype next = end < 0 ? bytes.size() : end + 1;
    if (end < 0) end = bytes.size();
    qsizetype stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    m_lines.emplace_back(bytes.constData() + start, static_cast<int>(stop - start));
    start = next;
  }
}
