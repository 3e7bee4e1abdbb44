#include "settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <memory>
#include <mutex>

namespace settings {
namespace {

std::mutex g_fileMutex;
QString g_file;  // set by SetSettingsFile

std::unique_ptr<QSettings> Open() {
  return std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
}

QStringList SplitSection(const CString& section) {
  QString s = section.ToQString();
  s.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return s.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool ValidEntry(const QString& entry) {
  return !entry.isEmpty() && !entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\'));
}

QString Match(const QStringList& stored, const QString& name) {
  for (const QString& s : stored)
    if (s.compare(name, Qt::CaseInsensitive) == 0) return s;
  return QString();
}

// Enters the section group by group, taking the stored spelling of each part
// that exists. Parts not stored yet keep the caller's spelling. Returns
// whether the whole section exists.
bool EnterSection(QSettings& s, const QStringList& parts) {
  bool exists = true;
  for (const QString& part : parts) {
    QString name = part;
    if (exists) {
      QString stored = Match(s.childGroups(), part);
      if (stored.isEmpty())
        exists = false;
      else
        name = stored;
    }
    s.beginGroup(name);
  }
  return exists;
}

// The stored spelling of the value, or an empty string when it is not there.
QString FindEntry(QSettings& s, const QString& entry) { return Match(s.childKeys(), entry); }

bool Written(QSettings& s) {
  s.sync();
  return s.status() == QSettings::NoError;
}

bool WriteValue(const CString& section, const CString& entry, const QVariant& value) {
  const QString name = entry.ToQString();
  if (!ValidEntry(name)) return false;
  auto s = Open();
  EnterSection(*s, SplitSection(section));
  QString stored;
  // Keep one spelling: overwrite the first one found and drop any other.
  for (const QString& key : s->childKeys()) {
    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (stored.isEmpty())
      stored = key;
    else
      s->remove(key);
  }
  s->setValue(stored.isEmpty() ? name : stored, value);
  return Written(*s);
}

// The value as stored, or an invalid QVariant.
QVariant ReadValue(const CString& section, const CString& entry) {
  const QString name = entry.ToQString();
  if (!ValidEntry(name)) return QVariant();
  auto s = Open();
  if (!EnterSection(*s, SplitSection(section))) return QVariant();
  const QString stored = FindEntry(*s, name);
  if (stored.isEmpty()) return QVariant();
  return s->value(stored);
}

std::vector<CString> ToCStrings(const QStringList& list) {
  std::vector<CString> out;
  out.reserve(static_cast<size_t>(list.size()));
  for (const QString& q : list) out.push_back(CString::FromQString(q));
  return out;
}

}  // namespace

void SetSettingsFile(const QString& path) {
  std::lock_guard<std::mutex> lock(g_fileMutex);
  g_file = path;
}

QString SettingsFile() {
  {
    std::lock_guard<std::mutex> lock(g_fileMutex);
    if (!g_file.isEmpty()) return g_file;
  }
  const QString env = qEnvironmentVariable("QUINTAR_SETTINGS_FILE");
  if (!env.isEmpty()) return env;
  return DefaultSettingsFile();
}

QString DefaultSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Morvenith/Quintar 32.ini");
}

int GetProfileInt(const CString& section, const CString& entry, int defaultValue) {
  const QVariant v = ReadValue(section, entry);
  if (!v.isValid() || v.typeId() == QMetaType::QStringList) return defaultValue;
  bool ok = false;
  const int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : defaultValue;
}

CString GetProfileString(const CString& section, const CString& entry, const CString& defaultValue) {
  const QVariant v = ReadValue(section, entry);
  if (!v.isValid()) return defaultValue;
  // An unquoted comma in a hand-edited file reads back as a list.
  if (v.typeId() == QMetaType::QStringList) return CString::FromQString(v.toStringList().join(QStringLiteral(", ")));
  return CString::FromQString(v.toString());
}

bool HasProfileValue(const CString& section, const CString& entry) {
  return ReadValue(section, entry).isValid();
}

bool WriteProfileInt(const CString& section, const CString& entry, int value) {
  return WriteValue(section, entry, QString::number(value));
}

bool WriteProfileString(const CString& section, const CString& entry, const CString& value) {
  return WriteValue(section, entry, value.ToQString());
}

bool DeleteProfileValue(const CString& section, const CString& entry) {
  const QString name = entry.ToQString();
  if (!ValidEntry(name)) return false;
  auto s = Open();
  if (!EnterSection(*s, SplitSection(section))) return true;
  bool changed = false;
  for (const QString& key : s->childKeys()) {
    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
    s->remove(key);
    changed = true;
  }
  return !changed || Written(*s);
}

bool DeleteProfileSection(const CString& section) {
  const QStringList parts = SplitSection(section);
  if (parts.isEmpty()) return false;
  auto s = Open();
  if (!EnterSection(*s, parts)) return true;
  s->remove(QString());  // everything in the group, sub-groups included
  return Written(*s);
}

std::vector<CString> GetProfileSubsections(const CString& section) {
  auto s = Open();
  if (!EnterSection(*s, SplitSection(section))) return {};
  return ToCStrings(s->childGroups());
}

std::vector<CString> GetProfileValueNames(const CString& section) {
  auto s = Open();
  if (!EnterSection(*s, SplitSection(section))) return {};
  return ToCStrings(s->childKeys());
}

CString DocumentsFolder() {
  return CString::FromQString(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

CString DefaultDataFolder() { return DocumentsFolder() + "/Quintar 32"; }

}  // namespace settings
