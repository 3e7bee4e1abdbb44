// The suite's one 8-bit string: Windows-1252 bytes, exactly as the record
// layouts hold them. Formatting always uses the C locale.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "cp1252.h"  // the code page's case and code points, cp1252::

class QString;

class CString {
 public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}            // NOLINT(implicit)
  CString(const char* s, int n) : m_s(s, s ? static_cast<size_t>(n < 0 ? 0 : n) : 0) {}
  CString(std::string s) : m_s(std::move(s)) {}          // NOLINT(implicit)
  CString(std::string_view s) : m_s(s) {}                // NOLINT(implicit)
  CString(char c, int repeat = 1) : m_s(static_cast<size_t>(repeat < 0 ? 0 : repeat), c) {}

  // Windows-1252 <-> Unicode, for widgets and file names only.
  static CString FromQString(const QString& q);
  QString ToQString() const;

  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  const char* c_str() const { return m_s.c_str(); }
  operator const char*() const { return m_s.c_str(); }   // NOLINT(implicit)
  const std::string& str() const { return m_s; }
  std::string& str() { return m_s; }

  char GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
  void SetAt(int i, char c) { m_s.at(static_cast<size_t>(i)) = c; }
  char operator[](int i) const { return GetAt(i); }

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;

  // -1 when not found.
  int Find(char c, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* set) const;

  // Upper/lower case by the Windows-1252 letter pairs.
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  // Whitespace trims (space, tab, CR, LF, VT, FF) or of the given characters.
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim() { TrimRight(); return TrimLeft(); }
  CString& TrimLeft(char c);
  CString& TrimRight(char c);
  CString& TrimLeft(const char* set);
  CString& TrimRight(const char* set);

  int Replace(char from, char to);
  int Replace(const char* from, const char* to);
  int Remove(char c);
  int Insert(int index, char c);
  int Insert(int index, const char* s);
  int Delete(int index, int count = 1);

  // Byte comparison (<0, 0, >0); NoCase compares the upper-cased forms.
  int Compare(const char* s) const;
  int CompareNoCase(const char* s) const;

  // printf-style in the C locale, whatever the process locale is.
  void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* fmt, va_list ap);
  void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  static CString Formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

  CString& operator+=(const CString& o) { m_s += o.m_s; return *this; }
  CString& operator+=(const char* o) { m_s += (o ? o : ""); return *this; }
  CString& operator+=(char c) { m_s += c; return *this; }
  friend CString operator+(CString a, const CString& b) { a += b; return a; }
  friend CString operator+(CString a, const char* b) { a += b; return a; }
  friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
  friend CString operator+(CString a, char c) { a += c; return a; }

  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

 private:
  std::string m_s;
};
