#include "cstring.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

CString CString::FromQString(const QString& q) {
  std::string out;
  const auto ucs4 = q.toUcs4();
  out.reserve(static_cast<size_t>(ucs4.size()));
  for (char32_t u : ucs4) out += static_cast<char>(cp1252::FromUnicode(u));
  return CString(std::move(out));
}

QString CString::ToQString() const {
  QString q;
  q.reserve(static_cast<qsizetype>(s_.size()));
  for (unsigned char c : s_) q.append(QChar(static_cast<char16_t>(cp1252::ToUnicode(c))));
  return q;
}

static size_t Clamp(int v, size_t max) {
  if (v < 0) return 0;
  return std::min(static_cast<size_t>(v), max);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  size_t f = Clamp(first, s_.size());
  size_t n = Clamp(count, s_.size() - f);
  return CString(s_.substr(f, n));
}

CString CString::Left(int count) const { return CString(s_.substr(0, Clamp(count, s_.size()))); }

CString CString::Right(int count) const {
  size_t n = Clamp(count, s_.size());
  return CString(s_.substr(s_.size() - n));
}

int CString::Find(char c, int start) const {
  if (start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
  size_t p = s_.find(c, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const {
  if (!sub || start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
  size_t p = s_.find(sub, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
  size_t p = s_.rfind(c);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
  if (!set) return -1;
  size_t p = s_.find_first_of(set);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper() {
  for (auto& c : s_) c = static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : s_) c = static_cast<char>(cp1252::ToLower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

static constexpr const char* kWhite = " \t\r\n\v\f";

CString& CString::TrimLeft() { return TrimLeft(kWhite); }
CString& CString::TrimRight() { return TrimRight(kWhite); }

CString& CString::TrimLeft(char c) {
  size_t p = s_.find_first_not_of(c);
  s_.erase(0, p == std::string::npos ? s_.size() : p);
  return *this;
}

CString& CString::TrimRight(char c) {
  size_t p = s_.find_last_not_of(c);
  s_.erase(p == std::string::npos ? 0 : p + 1);
  return *this;
}

CString& CString::TrimLeft(const char* set) {
  size_t p = s_.find_first_not_of(set ? set : "");
  s_.erase(0, p == std::string::npos ? s_.size() : p);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  size_t p = s_.find_last_not_of(set ? set : "");
  s_.erase(p == std::string::npos ? 0 : p + 1);
  return *this;
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (auto& c : s_)
    if (c == from) { c = to; ++n; }
  return n;
}

int CString::Replace(const char* from, const char* to) {
  if (!from || !*from) return 0;
  std::string f(from), t(to ? to : "");
  int n = 0;
  for (size_t p = s_.find(f); p != std::string::npos; p = s_.find(f, p + t.size())) {
    s_.replace(p, f.size(), t);
    ++n;
  }
  return n;
}

int CString::Remove(char c) {
  size_t before = s_.size();
  s_.erase(std::remove(s_.begin(), s_.end(), c), s_.end());
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char c) {
  s_.insert(Clamp(index, s_.size()), 1, c);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  s_.insert(Clamp(index, s_.size()), s ? s : "");
  return GetLength();
}

int CString::Delete(int index, int count) {
  size_t i = Clamp(index, s_.size());
  s_.erase(i, Clamp(count, s_.size() - i));
  return GetLength();
}

int CString::Compare(const char* s) const {
  int r = std::strcmp(s_.c_str(), s ? s : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
  CString a(*this), b(s);
  return a.MakeUpper().Compare(b.MakeUpper());
}

namespace {
// A C locale for formatting, regardless of what the process locale is.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

struct ScopedCLocale {
  locale_t old;
  ScopedCLocale() : old(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(old); }
};
}  // namespace

void CString::FormatV(const char* fmt, va_list ap) {
  ScopedCLocale c;
  va_list copy;
  va_copy(copy, ap);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) { s_.clear(); return; }
  if (static_cast<size_t>(n) < sizeof small) { s_.assign(small, static_cast<size_t>(n)); return; }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  big.resize(static_cast<size_t>(n));
  s_ = std::move(big);
}

void CString::Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  FormatV(fmt, ap);
  va_end(ap);
}

void CString::AppendFormat(const char* fmt, ...) {
  CString tail;
  va_list ap;
  va_start(ap, fmt);
  tail.FormatV(fmt, ap);
  va_end(ap);
  s_ += tail.s_;
}

CString CString::Formatted(const char* fmt, ...) {
  CString out;
  va_list ap;
  va_start(ap, fmt);
  out.FormatV(fmt, ap);
  va_end(ap);
  return out;
}
