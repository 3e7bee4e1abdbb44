#include "settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <memory>
#include <mutex>

namespace settings {
namespace {

std::mutex g_fileMutex;
QString g_file;  // set by SetSettingsFile

// The names directly in one group (its sub-groups or its keys), in stored
// order, and the stored spellings of each name as the case-blind match sees
// it. A name asked in a stored spelling (the usual case) is found without
// folding its case.
class Names {
 public:
  explicit Names(const QStringList& stored) {
    for (const QString& name : stored) Add(name);
  }
  const QStringList& All() const { return m_all; }
  // Every stored spelling of the name, in stored order.
  QStringList Spellings(const QString& name) const { return m_spellings.value(Folded(name)); }
  // The first stored spelling, or an empty string.
  QString First(const QString& name) const {
    const auto it = m_spellings.constFind(Folded(name));
    return it == m_spellings.constEnd() ? QString() : it->first();
  }
  void Add(const QString& name) {
    m_all.append(name);
    const QString folded = name.toCaseFolded();
    m_spellings[folded].append(name);
    m_folded.insert(name, folded);
  }
  void Remove(const QString& name) {
    m_all.removeAll(name);
    const QString folded = Folded(name);
    m_folded.remove(name);
    const auto it = m_spellings.find(folded);
    if (it == m_spellings.end()) return;
    it->removeAll(name);
    if (it->isEmpty()) m_spellings.erase(it);
  }

 private:
  QString Folded(const QString& name) const {
    const auto it = m_folded.constFind(name);
    return it != m_folded.constEnd() ? *it : name.toCaseFolded();
  }

  QStringList m_all;
  QHash<QString, QStringList> m_spellings;  // by the folded name
  QHash<QString, QString> m_folded;         // a stored spelling -> its folded name
};

// A file object with the names in its groups remembered. QSettings answers
// childGroups and childKeys by walking every key of the file, which made each
// read, and each change a batch applies, cost as much as the whole file; the
// names are asked once per group and kept up to date by the changes made
// through this object. Groups are named by their stored path ("" the top,
// "Displays/Order List"), and values are reached by their whole key, so
// that the file object never changes its current group.
struct Store {
  explicit Store(const QString& path) : s(path, QSettings::IniFormat) {}

  // The sub-groups and the keys of a stored group.
  const Names& Groups(const QString& group) { return Lookup(m_groups, group, &QSettings::childGroups); }
  const Names& Keys(const QString& group) { return Lookup(m_keys, group, &QSettings::childKeys); }
  // A key set in a group that existed before.
  void KeyAdded(const QString& group, const QString& key) {
    const auto it = m_keys.find(group);
    if (it != m_keys.end()) it->Add(key);
  }
  // A key removed from a group (which may then be gone).
  void KeyRemoved(const QString& group, const QString& key) {
    const auto it = m_keys.find(group);
    if (it != m_keys.end()) it->Remove(key);
    if (it == m_keys.end() || it->All().isEmpty()) Forget();
  }
  // Groups came or went: everything is asked again.
  void Forget() {
    m_groups.clear();
    m_keys.clear();
  }

  QSettings s;

 private:
  const Names& Lookup(QHash<QString, Names>& names, const QString& group, QStringList (QSettings::*ask)() const) {
    auto it = names.find(group);
    if (it == names.end()) {
      if (!group.isEmpty()) s.beginGroup(group);
      it = names.insert(group, Names((s.*ask)()));
      if (!group.isEmpty()) s.endGroup();
    }
    return *it;
  }

  QHash<QString, Names> m_groups;
  QHash<QString, Names> m_keys;
};

std::unique_ptr<Store> Open() { return std::make_unique<Store>(SettingsFile()); }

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
  std::unique_ptr<Store> settings;
};

std::mutex g_cacheMutex;

ReadCache& Cache() {
  static auto* cache = new ReadCache;  // never destroyed: used until the process ends
  return *cache;
}

// The file as it is now, at the top level; the caller holds g_cacheMutex.
Store& Reader() {
  ReadCache& c = Cache();
  const QString path = SettingsFile();
  // Taken before the file is read: a change in between is seen next time.
  const FileStamp now = StampOf(path);
  if (!c.settings || c.path != path || !(c.stamp == now)) {
    c.settings.reset();
    c.settings = std::make_unique<Store>(path);
    c.path = path;
    c.stamp = now;
  }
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

QString KeyIn(const QString& group, const QString& name) {
  return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

// The stored path of the section: the stored spelling of each part that
// exists; parts not stored yet keep the caller's spelling. Returns whether
// the whole section exists.
bool FindSection(Store& st, const QStringList& parts, QString& group) {
  group.clear();
  bool exists = true;
  for (const QString& part : parts) {
    QString name = part;
    if (exists) {
      const QString stored = st.Groups(group).First(part);
      if (stored.isEmpty())
        exists = false;
      else
        name = stored;
    }
    group = KeyIn(group, name);
  }
  return exists;
}

// Writers of the file take turns through an flock on "<file>.writer", which
// the system drops with its holder, also when it is killed. QSettings guards
// its own rewrite with "<file>.lock", which it takes for stale only once it
// names a dead process or is 30 seconds old: a writer killed between making
// that file and filling it in would hold up every later write for half a
// minute. Inside the turn no other writer is in its rewrite, so a lock file
// found there is such a leftover and goes.
class WriterTurn {
 public:
  explicit WriterTurn(const QString& file) : m_lock(file + QStringLiteral(".lock")) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    m_fd = ::open(QFile::encodeName(file + QStringLiteral(".writer")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return;  // the rewrite then fails or goes on unguarded, as before
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    QFile::remove(m_lock);
  }
  ~WriterTurn() {
    if (m_fd >= 0) ::close(m_fd);  // drops the flock
  }
  WriterTurn(const WriterTurn&) = delete;
  WriterTurn& operator=(const WriterTurn&) = delete;

 private:
  QString m_lock;
  int m_fd = -1;
};

bool Written(Store& st) {
  WriterTurn turn(st.s.fileName());
  st.s.sync();
  return st.s.status() == QSettings::NoError;
}

// Whether the value is stored already, in this one spelling only.
bool StoredAlready(const QStringList& parts, const QString& name, const QVariant& value) {
  Store& r = Reader();
  QString group;
  if (!FindSection(r, parts, group)) return false;
  const QStringList spellings = r.Keys(group).Spellings(name);
  const bool same = spellings.size() == 1 && r.s.value(KeyIn(group, spellings.first())) == value;
  return same && ::access(QFile::encodeName(r.s.fileName()).constData(), W_OK) == 0;
}

// Writes the value into the open file object, keeping one spelling of its
// name: the first one found is overwritten and any other dropped.
void ApplyWrite(Store& st, const QStringList& parts, const QString& name, const QVariant& value) {
  QString group;
  const bool exists = FindSection(st, parts, group);
  QString stored;
  const QStringList spellings = exists ? st.Keys(group).Spellings(name) : QStringList();
  for (const QString& key : spellings) {
    if (stored.isEmpty()) {
      stored = key;
    } else {
      st.s.remove(KeyIn(group, key));
      st.KeyRemoved(group, key);
    }
  }
  st.s.setValue(KeyIn(group, stored.isEmpty() ? name : stored), value);
  if (!exists)
    st.Forget();
  else if (stored.isEmpty())
    st.KeyAdded(group, name);
}

// Removes every spelling of the value; true when one was there.
bool ApplyDeleteValue(Store& st, const QStringList& parts, const QString& name) {
  QString group;
  if (!FindSection(st, parts, group)) return false;
  const QStringList spellings = st.Keys(group).Spellings(name);
  for (const QString& key : spellings) {
    st.s.remove(KeyIn(group, key));
    st.KeyRemoved(group, key);
  }
  return !spellings.isEmpty();
}

// Removes the section with everything in it; true when it was there.
bool ApplyDeleteSection(Store& st, const QStringList& parts) {
  QString group;
  const bool exists = FindSection(st, parts, group);
  if (exists) {
    st.s.remove(group);  // everything in the group, sub-groups included
    st.Forget();
  }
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
// The values of one section as one state of the file, each as stored or an
// invalid QVariant.
std::vector<QVariant> ReadValues(const CString& section, const std::vector<CString>& entries) {
  std::vector<QVariant> values(entries.size());
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  const QStringList parts = SplitSection(section);
  Store& s = Reader();
  QString group;
  const bool exists = FindSection(s, parts, group);
  for (size_t i = 0; i < entries.size(); ++i) {
    const QString name = entries[i].ToQString();
    if (!ValidEntry(name)) continue;
    if (Batching() && PendingValue(parts, name, values[i])) continue;
    if (!exists) continue;
    const QString stored = s.Keys(group).First(name);
    if (!stored.isEmpty()) values[i] = s.s.value(KeyIn(group, stored));
  }
  return values;
}

QVariant ReadValue(const CString& section, const CString& entry) { return ReadValues(section, {entry}).front(); }

CString ToProfileString(const QVariant& v, const CString& defaultValue) {
  if (!v.isValid()) return defaultValue;
  // An unquoted comma in a hand-edited file reads back as a list.
  if (v.typeId() == QMetaType::QStringList) return CString::FromQString(v.toStringList().join(QStringLiteral(", ")));
  return CString::FromQString(v.toString());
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
  return ToProfileString(ReadValue(section, entry), defaultValue);
}

std::vector<CString> GetProfileStrings(const CString& section, const std::vector<CString>& entries,
                                       const CString& defaultValue) {
  std::vector<CString> out;
  out.reserve(entries.size());
  for (const QVariant& v : ReadValues(section, entries)) out.push_back(ToProfileString(v, defaultValue));
  return out;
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
std::vector<CString> NamesIn(const CString& section, bool keys) {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  const QStringList parts = SplitSection(section);
  Store& s = Reader();
  QStringList found;
  QString group;
  if (FindSection(s, parts, group)) found = keys ? s.Keys(group).All() : s.Groups(group).All();
  if (Batching()) ApplyPendingNames(parts, keys, found);
  return ToCStrings(found);
}

}  // namespace

std::vector<CString> GetProfileSubsections(const CString& section) { return NamesIn(section, false); }

std::vector<CString> GetProfileValueNames(const CString& section) { return NamesIn(section, true); }

CString DocumentsFolder() {
  return CString::FromQString(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

CString DefaultDataFolder() { return DocumentsFolder() + "/Quintar 32"; }

}  // namespace settings
