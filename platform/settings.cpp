#include "settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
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

// What identifies one state of the file on disk: a rewrite (in place or by
// a new file renamed over it) changes at least one of these.
struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileStamp& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

FileStamp StampOf(const QString& path) {
  FileStamp stamp;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.dev = st.st_dev;
  stamp.ino = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = st.st_mtim;
  stamp.changed = st.st_ctim;
  return stamp;
}

// The programs read dozens of values while they start (a view's columns, a
// profile's folders): opening and checking the file for each of them cost
// more than the work they do. The file as last read is kept and used again
// for as long as it is unchanged on disk, which each call checks, so every
// read still sees what another program wrote last. Writes go to the file
// as before and drop what is kept.
struct ReadCache {
  QString path;
  FileStamp stamp;
  std::unique_ptr<QSettings> settings;
};

std::mutex g_cacheMutex;

ReadCache& Cache() {
  static auto* cache = new ReadCache;  // never destroyed: used until the process ends
  return *cache;
}

void LeaveGroups(QSettings& s) {
  while (!s.group().isEmpty()) s.endGroup();
}

// The file as it is now, at the top level; the caller holds g_cacheMutex.
QSettings& Reader() {
  ReadCache& c = Cache();
  const QString path = SettingsFile();
  // Taken before the file is read: a change in between is seen next time.
  const FileStamp now = StampOf(path);
  if (!c.settings || c.path != path || !(c.stamp == now)) {
    c.settings.reset();
    c.settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    c.path = path;
    c.stamp = now;
  }
  LeaveGroups(*c.settings);
  return *c.settings;
}

void DropCache() { Cache().settings.reset(); }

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

// Whether the value is stored already, in this one spelling only.
bool StoredAlready(const QStringList& parts, const QString& name, const QVariant& value) {
  QSettings& r = Reader();
  if (!EnterSection(r, parts)) return false;
  QString stored;
  for (const QString& key : r.childKeys()) {
    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (!stored.isEmpty()) return false;
    stored = key;
  }
  const bool same = !stored.isEmpty() && r.value(stored) == value;
  LeaveGroups(r);
  return same && ::access(QFile::encodeName(r.fileName()).constData(), W_OK) == 0;
}

// Writes the value into the open file object, keeping one spelling of its
// name: the first one found is overwritten and any other dropped.
void ApplyWrite(QSettings& s, const QStringList& parts, const QString& name, const QVariant& value) {
  LeaveGroups(s);
  EnterSection(s, parts);
  QString stored;
  for (const QString& key : s.childKeys()) {
    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (stored.isEmpty())
      stored = key;
    else
      s.remove(key);
  }
  s.setValue(stored.isEmpty() ? name : stored, value);
  LeaveGroups(s);
}

// Removes every spelling of the value; true when one was there.
bool ApplyDeleteValue(QSettings& s, const QStringList& parts, const QString& name) {
  LeaveGroups(s);
  bool changed = false;
  if (EnterSection(s, parts)) {
    for (const QString& key : s.childKeys()) {
      if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
      s.remove(key);
      changed = true;
    }
  }
  LeaveGroups(s);
  return changed;
}

// Removes the section with everything in it; true when it was there.
bool ApplyDeleteSection(QSettings& s, const QStringList& parts) {
  LeaveGroups(s);
  const bool exists = EnterSection(s, parts);
  if (exists) s.remove(QString());  // everything in the group, sub-groups included
  LeaveGroups(s);
  return exists;
}

// The changes of an open batch, held until its outermost Commit; guarded by
// g_cacheMutex.
struct PendingChange {
  enum Kind { kWrite, kDeleteValue, kDeleteSection } kind;
  QStringList parts;
  QString name;
  QVariant value;
};

struct BatchState {
  int depth = 0;
  bool spoiled = false;
  std::vector<PendingChange> changes;
};

BatchState& OpenBatch() {
  static auto* state = new BatchState;  // never destroyed: used until the process ends
  return *state;
}

bool SameParts(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
  return true;
}

bool IsWithin(const QStringList& parts, const QStringList& section) {
  if (section.size() > parts.size()) return false;
  for (qsizetype i = 0; i < section.size(); ++i)
    if (parts[i].compare(section[i], Qt::CaseInsensitive) != 0) return false;
  return true;
}

bool Batching() { return OpenBatch().depth > 0; }

// What a held change says of a value: nothing (the file answers), or the
// value as it will be (invalid once it is deleted).
bool PendingValue(const QStringList& parts, const QString& name, QVariant& value) {
  const auto& changes = OpenBatch().changes;
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    switch (it->kind) {
      case PendingChange::kWrite:
        if (SameParts(it->parts, parts) && it->name.compare(name, Qt::CaseInsensitive) == 0) {
          value = it->value;
          return true;
        }
        break;
      case PendingChange::kDeleteValue:
        if (SameParts(it->parts, parts) && it->name.compare(name, Qt::CaseInsensitive) == 0) {
          value = QVariant();
          return true;
        }
        break;
      case PendingChange::kDeleteSection:
        if (IsWithin(parts, it->parts)) {
          value = QVariant();
          return true;
        }
        break;
    }
  }
  return false;
}

void AddOnce(QStringList& names, const QString& name) {
  if (Match(names, name).isEmpty()) names.append(name);
}

void RemoveAll(QStringList& names, const QString& name) {
  names.removeIf([&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

// The names a section will hold once the batch is written: `keys` chooses
// its values, else its sub-sections.
void ApplyPendingNames(const QStringList& parts, bool keys, QStringList& names) {
  for (const PendingChange& c : OpenBatch().changes) {
    if (c.kind == PendingChange::kDeleteSection && IsWithin(parts, c.parts)) {
      names.clear();
      continue;
    }
    if (keys) {
      if (!SameParts(c.parts, parts)) continue;
      if (c.kind == PendingChange::kWrite) AddOnce(names, c.name);
      if (c.kind == PendingChange::kDeleteValue) RemoveAll(names, c.name);
    } else if (c.parts.size() > parts.size() && IsWithin(c.parts, parts)) {
      const QString child = c.parts[parts.size()];
      if (c.kind == PendingChange::kWrite) AddOnce(names, child);
      if (c.kind == PendingChange::kDeleteSection && c.parts.size() == parts.size() + 1) RemoveAll(names, child);
    }
  }
  names.sort();
}

bool WriteValue(const CString& section, const CString& entry, const QVariant& value) {
  const QString name = entry.ToQString();
  if (!ValidEntry(name)) return false;
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  const QStringList parts = SplitSection(section);
  if (Batching()) {
    OpenBatch().changes.push_back({PendingChange::kWrite, parts, name, value});
    return true;
  }
  // Programs store some values at every start (the active profile): a value
  // the file holds already is not written again.
  if (StoredAlready(parts, name, value)) return true;
  DropCache();
  auto s = Open();
  ApplyWrite(*s, parts, name, value);
  return Written(*s);
}

// The value as stored, or an invalid QVariant.
QVariant ReadValue(const CString& section, const CString& entry) {
  const QString name = entry.ToQString();
  if (!ValidEntry(name)) return QVariant();
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  const QStringList parts = SplitSection(section);
  QVariant value;
  if (Batching() && PendingValue(parts, name, value)) return value;
  QSettings& s = Reader();
  if (EnterSection(s, parts)) {
    const QString stored = FindEntry(s, name);
    if (!stored.isEmpty()) value = s.value(stored);
  }
  LeaveGroups(s);
  return value;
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
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  const QStringList parts = SplitSection(section);
  if (Batching()) {
    OpenBatch().changes.push_back({PendingChange::kDeleteValue, parts, name, QVariant()});
    return true;
  }
  DropCache();
  auto s = Open();
  return !ApplyDeleteValue(*s, parts, name) || Written(*s);
}

bool DeleteProfileSection(const CString& section) {
  const QStringList parts = SplitSection(section);
  if (parts.isEmpty()) return false;
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  if (Batching()) {
    OpenBatch().changes.push_back({PendingChange::kDeleteSection, parts, QString(), QVariant()});
    return true;
  }
  DropCache();
  auto s = Open();
  return !ApplyDeleteSection(*s, parts) || Written(*s);
}

Batch::Batch() {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  ++OpenBatch().depth;
}

Batch::~Batch() {
  if (m_done) return;
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  BatchState& b = OpenBatch();
  b.spoiled = true;
  if (--b.depth == 0) {
    b.changes.clear();
    b.spoiled = false;
  }
}

bool Batch::Commit() {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  BatchState& b = OpenBatch();
  if (m_done) return !b.spoiled;
  m_done = true;
  if (--b.depth > 0) return !b.spoiled;
  std::vector<PendingChange> changes;
  changes.swap(b.changes);
  const bool spoiled = b.spoiled;
  b.spoiled = false;
  if (spoiled) return false;
  if (changes.empty()) return true;
  DropCache();
  auto s = Open();
  for (const PendingChange& c : changes) {
    switch (c.kind) {
      case PendingChange::kWrite: ApplyWrite(*s, c.parts, c.name, c.value); break;
      case PendingChange::kDeleteValue: ApplyDeleteValue(*s, c.parts, c.name); break;
      case PendingChange::kDeleteSection: ApplyDeleteSection(*s, c.parts); break;
    }
  }
  return Written(*s);
}

namespace {

// The names a section holds (its sub-sections or its values), as stored.
std::vector<CString> NamesIn(const CString& section, QStringList (QSettings::*names)() const) {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  const QStringList parts = SplitSection(section);
  QSettings& s = Reader();
  QStringList found;
  if (EnterSection(s, parts)) found = (s.*names)();
  LeaveGroups(s);
  if (Batching()) ApplyPendingNames(parts, names == &QSettings::childKeys, found);
  return ToCStrings(found);
}

}  // namespace

std::vector<CString> GetProfileSubsections(const CString& section) { return NamesIn(section, &QSettings::childGroups); }

std::vector<CString> GetProfileValueNames(const CString& section) { return NamesIn(section, &QSettings::childKeys); }

CString DocumentsFolder() {
  return CString::FromQString(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

CString DefaultDataFolder() { return DocumentsFolder() + "/Quintar 32"; }

}  // namespace settings
