#include "suitepassword.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "settings.h"
#include "valuehelpers.h"

namespace suitepassword {
namespace {

constexpr const char* kSection = "Generic";
constexpr const char* kValue = "Password";

// The old scrambled form holds only characters from 'A' upward; a hash
// starts with its method's "$id$".
bool IsHash(const CString& stored) { return !stored.IsEmpty() && stored[0] == '$'; }

bool EqualConstantTime(const char* a, const char* b) {
  size_t la = std::strlen(a), lb = std::strlen(b);
  unsigned diff = static_cast<unsigned>(la ^ lb);
  for (size_t i = 0; i < la && i < lb; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

void Wipe(CString& text) {
  std::string& s = text.str();
  // volatile, so that the stores are not dropped as dead before the clear.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = '\0';
  s.clear();
}

CString Hash(const CString& plain) {
  if (plain.IsEmpty()) return CString();
  // The system's default method (yescrypt) with a salt from its random source.
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, salt, sizeof salt)) return CString();
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* out = crypt_rn(plain.c_str(), salt, data.get(), sizeof(crypt_data));
  if (!out || out[0] == '*') return CString();
  CString hash(out);
  std::memset(data.get(), 0, sizeof(crypt_data));
  return hash;
}

Match Check(const CString& entered, const CString& stored) {
  if (stored.IsEmpty()) return entered.IsEmpty() ? Match::Yes : Match::No;
  if (IsHash(stored)) {
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* out = crypt_rn(entered.c_str(), stored.c_str(), data.get(), sizeof(crypt_data));
    bool ok = out && out[0] != '*' && EqualConstantTime(out, stored.c_str());
    std::memset(data.get(), 0, sizeof(crypt_data));
    return ok ? Match::Yes : Match::No;
  }
  // The old form: the entry scrambled the same way, compared exactly.
  CString scrambled = entered;
  ScrambleText(scrambled);
  bool ok = EqualConstantTime(scrambled.c_str(), stored.c_str());
  Wipe(scrambled);
  return ok ? Match::YesOldForm : Match::No;
}

CString Stored() { return settings::GetProfileString(kSection, kValue); }

bool Store(const CString& plain) {
  if (plain.IsEmpty()) return settings::WriteProfileString(kSection, kValue, CString());
  CString hash = Hash(plain);
  if (hash.IsEmpty()) return false;
  return settings::WriteProfileString(kSection, kValue, hash);
}

}  // namespace suitepassword
