// Table file names: the caller's 8-bit (Windows-1252) name becomes a UTF-8
// path, and the file is found in its folder without regard to case.
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "../cp1252.h"
#include "internal.h"
#include "recmgr.h"

namespace recmgr::detail {

namespace {

// Covers code points up to 0xFFFF in at most three bytes, e.g. the euro sign 0x20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) AppendUtf8(out, cp1252::ToUnicode(c));
  return out;
}

// False when the text is not UTF-8 or holds a character Windows-1252 lacks.
bool FromUtf8(const char* s, std::string& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    uint32_t c = *p;
    int more = 0;
    if (c < 0x80) {
      more = 0;
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F;
      more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F;
      more = 2;
    } else {
      return false;  // beyond the BMP: never in Windows-1252
    }
    ++p;
    for (int i = 0; i < more; ++i, ++p) {
      // The terminating zero fails this test too, so a sequence cut off at the end of the name
      // can't carry the loop past it.
      if ((*p & 0xC0) != 0x80) return false;
      c = (c << 6) | (*p & 0x3F);
    }
    const int byte = cp1252::ByteOf(c);
    if (byte < 0) return false;
    out += static_cast<char>(byte);
  }
  return true;
}

std::string UpperName(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(c)));
  return out;
}

// Works on the 8-bit form, where each character is one byte, so names of different sizes can't
// match.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (cp1252::ToUpper(static_cast<unsigned char>(a[i])) != cp1252::ToUpper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

constexpr size_t kMaxName = 4096;

}  // namespace

int ResolveName(const char* name, ResolvedName& out) {
  if (!name) return kInvalidFileName;
  // Looking one byte past the limit tells a name of exactly kMaxName bytes from a longer one
  // without scanning further.
  const size_t len = strnlen(name, kMaxName + 1);
  if (len == 0 || len > kMaxName) return kInvalidFileName;
  std::string given(name, len);
  for (char& c : given)
    if (c == '\\') c = '/';
  // `dir` keeps its slash so that names can be appended directly: "data\a.dat" splits into "data/"
  // and "a.dat". A name ending in a slash leaves `base` empty and is refused.
  const size_t slash = given.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : given.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return kInvalidFileName;

  // The folder part is used with the case given; only the last component is matched without regard
  // to case.
  const std::string dirPath = ToUtf8(dir);
  struct stat st;
  const std::string exact = dirPath + ToUtf8(base);
  // An exact match wins over other spellings and saves reading the folder. The identity comes from
  // this same stat call.
  if (stat(exact.c_str(), &st) == 0) {
    out = ResolvedName{exact, given, true, true, st.st_dev, st.st_ino};
    return kOk;
  }
  // The smallest of the names that match, so that the choice is stable.
  std::string best;
  // A folder that can't be opened counts as holding no match, so the name comes back as not
  // existing rather than as an error.
  if (DIR* d = opendir(dir.empty() ? "." : dirPath.c_str())) {
    std::string entry;
    while (dirent* e = readdir(d)) {
      if (!FromUtf8(e->d_name, entry) || !SameIgnoringCase(entry, base)) continue;
      if (best.empty() || entry < best) best = entry;
    }
    closedir(d);
  }
  if (!best.empty()) {
    // No stat was done on this entry, so haveId stays false and dev and ino must not be used.
    out = ResolvedName{dirPath + ToUtf8(best), dir + best, true};
    return kOk;
  }
  // Nothing matched, which is still kOk: callers must look at `exists`. The name offered for a new
  // file is in upper case, so "orders.dat" becomes "ORDERS.DAT" in the folder as given.
  const std::string upper = UpperName(base);
  out = ResolvedName{dirPath + ToUtf8(upper), dir + upper, false};
  return kOk;
}

}  // namespace recmgr::detail
