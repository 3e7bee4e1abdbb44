/*
 * Implements the string over one std::string of bytes, with case and Unicode conversion taken from
 * the cp1252 tables. Positions and counts arrive as int: the cutting and editing methods clamp
 * them into the string, while the searches answer -1 for a start outside it. The edits work in
 * place, and the formatting methods all go through FormatV, which switches the locale for the
 * length of the call.
 */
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
  // UCS-4 joins surrogate pairs, so a character outside the code page becomes one '?', never two.
  const auto ucs4 = q.toUcs4();
  out.reserve(static_cast<size_t>(ucs4.size()));
  for (char32_t u : ucs4) out += static_cast<char>(cp1252::FromUnicode(u));
  return CString(std::move(out));
}

QString CString::ToQString() const {
  QString q;
  q.reserve(static_cast<qsizetype>(m_s.size()));
  // Each byte has a code point that fits one QChar, so the length stays the same.
  for (unsigned char c : m_s) q.append(QChar(static_cast<char16_t>(cp1252::ToUnicode(c))));
  return q;
}

// Brings an int into 0..max; the negative test comes first because the cast would turn -1 into a
// huge size.
static size_t Clamp(int v, size_t max) {
  if (v < 0) return 0;
  return std::min(static_cast<size_t>(v), max);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  size_t f = Clamp(first, m_s.size());
  // The count is limited to what is left after first: on "ABCDE", Mid(3, 10) gives "DE". A
  // negative first counts as 0 and does not shorten the count, so Mid(-2, 3) gives "ABC".
  size_t n = Clamp(count, m_s.size() - f);
  return CString(m_s.substr(f, n));
}

CString CString::Left(int count) const { return CString(m_s.substr(0, Clamp(count, m_s.size()))); }

CString CString::Right(int count) const {
  size_t n = Clamp(count, m_s.size());
  return CString(m_s.substr(m_s.size() - n));
}

int CString::Find(char c, int start) const {
  // A start equal to the length is allowed; there only an empty sub is found.
  if (start < 0 || static_cast<size_t>(start) > m_s.size()) return -1;
  size_t p = m_s.find(c, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const {
  if (!sub || start < 0 || static_cast<size_t>(start) > m_s.size()) return -1;
  size_t p = m_s.find(sub, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
  size_t p = m_s.rfind(c);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
  if (!set) return -1;
  size_t p = m_s.find_first_of(set);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper() {
  for (auto& c : m_s) c = static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_s) c = static_cast<char>(cp1252::ToLower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

static constexpr const char* kWhite = " \t\r\n\v\f";

CString& CString::TrimLeft() { return TrimLeft(kWhite); }
CString& CString::TrimRight() { return TrimRight(kWhite); }

CString& CString::TrimLeft(char c) {
  size_t p = m_s.find_first_not_of(c);
  // npos means that every character is c, or that the string is empty, and then all of it goes.
  m_s.erase(0, p == std::string::npos ? m_s.size() : p);
  return *this;
}

CString& CString::TrimRight(char c) {
  size_t p = m_s.find_last_not_of(c);
  m_s.erase(p == std::string::npos ? 0 : p + 1);
  return *this;
}

CString& CString::TrimLeft(const char* set) {
  // A null set trims nothing, since each character then counts as not in the set.
  size_t p = m_s.find_first_not_of(set ? set : "");
  m_s.erase(0, p == std::string::npos ? m_s.size() : p);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  size_t p = m_s.find_last_not_of(set ? set : "");
  m_s.erase(p == std::string::npos ? 0 : p + 1);
  return *this;
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (auto& c : m_s)
    if (c == from) { c = to; ++n; }
  return n;
}

int CString::Replace(const char* from, const char* to) {
  if (!from || !*from) return 0;
  std::string f(from), t(to ? to : "");
  int n = 0;
  // The search goes on behind the inserted text, so a replacement that contains from is not
  // replaced again: "a" to "aa" turns "aba" into "aabaa" and returns 2.
  for (size_t p = m_s.find(f); p != std::string::npos; p = m_s.find(f, p + t.size())) {
    m_s.replace(p, f.size(), t);
    ++n;
  }
  return n;
}

int CString::Remove(char c) {
  size_t before = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
  return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char c) {
  // An index past the end appends, a negative one inserts at the front.
  m_s.insert(Clamp(index, m_s.size()), 1, c);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  m_s.insert(Clamp(index, m_s.size()), s ? s : "");
  return GetLength();
}

int CString::Delete(int index, int count) {
  size_t i = Clamp(index, m_s.size());
  m_s.erase(i, Clamp(count, m_s.size() - i));
  return GetLength();
}

int CString::Compare(const char* s) const {
  // strcmp stops at the first NUL byte, while operator== compares the whole length. Its result is
  // reduced to -1, 0 or 1.
  int r = std::strcmp(m_s.c_str(), s ? s : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
  // Upper-cases copies, so neither operand changes; a null s compares as empty.
  CString a(*this), b(s);
  return a.MakeUpper().Compare(b.MakeUpper());
}

namespace {
// A C locale for formatting, regardless of what the process locale is.
locale_t CLocale() {
  // Created once on first use and kept for the life of the process.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// uselocale affects the calling thread only, and the destructor restores its old locale on every
// return from FormatV.
struct ScopedCLocale {
  locale_t old;
  ScopedCLocale() : old(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(old); }
};
}  // namespace

// m_s changes only after the formatting is done, so an argument may point into this very string,
// as in s.Format("%s!", s.c_str()).
void CString::FormatV(const char* fmt, va_list ap) {
  ScopedCLocale c;
  va_list copy;
  // vsnprintf uses up the list it is given; the first pass takes the copy so that ap is still
  // fresh for a second.
  va_copy(copy, ap);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) { m_s.clear(); return; }
  // n leaves out the closing NUL: 255 characters still fit here, 256 need the second pass with a
  // buffer of 257.
  if (static_cast<size_t>(n) < sizeof small) { m_s.assign(small, static_cast<size_t>(n)); return; }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  big.resize(static_cast<size_t>(n));
  m_s = std::move(big);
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
  // Formatted apart and appended afterwards, because FormatV replaces the whole string.
  tail.FormatV(fmt, ap);
  va_end(ap);
  m_s += tail.m_s;
}

CString CString::Formatted(const char* fmt, ...) {
  CString out;
  va_list ap;
  va_start(ap, fmt);
  out.FormatV(fmt, ap);
  va_end(ap);
  return out;
}
