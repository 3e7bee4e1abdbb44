#include "valuehelpers.h"

#include "settings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <random>
#include <utility>

#include "control.h"
#include "numparse.h"

int GetProgramVersion() { return 0x404; }
int GetProgramBuild() { return 4; }

// ---------------------------------------------------------------------------
// Scrambler

namespace {

// The suite's built-in key; changing it makes every stored scrambled value
// (passwords, roles, FTP passwords) unreadable.
constexpr std::array<uint8_t, 4> kDefaultScrambleKey = {0x4B, 0x9E, 0x27, 0xD3};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::array<uint8_t, 4> GetScrambleKey() {
  const CString setting = settings::GetProfileString("Security", "ScrambleKey", "");
  const char* env = setting.c_str();
  if (std::strlen(env) != 8) return kDefaultScrambleKey;
  std::array<uint8_t, 4> key{};
  for (size_t i = 0; i < key.size(); ++i) {
    int hi = HexDigit(env[2 * i]);
    int lo = HexDigit(env[2 * i + 1]);
    if (hi < 0 || lo < 0) return kDefaultScrambleKey;
    key[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return key;
}

void ScrambleText(CString& text) {
  if (text.IsEmpty()) return;
  const std::array<uint8_t, 4> key = GetScrambleKey();
  const std::string& in = text.str();
  std::string result;
  result.reserve(in.size() * 2);
  unsigned chain = key[0];
  size_t position = 0;
  for (unsigned char c : in) {
    const unsigned k = key[position];
    chain = (chain + (c ^ k)) & 0xFFu;
    result += static_cast<char>('A' + (chain >> 2));
    result += static_cast<char>('A' + ((chain & 3u) * 16 + (k & 15u)));
    position = (position + 1) % key.size();
  }
  text = CString(std::move(result));
}

void UnscrambleText(CString& text) {
  if (text.IsEmpty()) return;
  const std::array<uint8_t, 4> key = GetScrambleKey();
  const std::string& in = text.str();
  std::string result;
  result.reserve(in.size() / 2);
  unsigned prev = key[0];
  size_t position = 0;
  for (size_t i = 0; i + 1 < in.size(); i += 2) {
    // Byte arithmetic throughout: the characters run up to 128, which a
    // signed char would read as negative.
    const unsigned p = static_cast<unsigned char>(in[i]);
    const unsigned q = static_cast<unsigned char>(in[i + 1]);
    const unsigned d = (((p - 'A') & 0xFFu) * 4 + ((((q - 'A') & 0xFFu) >> 4) & 3u)) & 0xFFu;
    result += static_cast<char>(((d - prev) & 0xFFu) ^ key[position]);
    prev = d;
    position = (position + 1) % key.size();
  }
  text = CString(std::move(result));
}

// ---------------------------------------------------------------------------
// Cost codes

namespace {

constexpr char kDefaultCostCodeWord[] = "QUINTARBLE";

// One per process, shared by every caller; the program's one thread uses it.
struct CostCodeState {
  bool loaded = false;
  char table[10] = {};
  bool reversed = false;
  int mode = 1;
};
CostCodeState g_cost;

void SetCodeTable(const CString& word) {
  // A stored word shorter than ten characters leaves the remaining digits
  // blank rather than undefined.
  for (int i = 0; i < 10; ++i) g_cost.table[i] = i < word.GetLength() ? word[i] : ' ';
}

void LoadCostCode() {
  g_cost.reversed = false;
  g_cost.loaded = true;
  CControlDB db;
  if (db.Open() != 0) {
    SetCodeTable(GetDefaultCostCodeWord());
    return;
  }
  CControl status;
  // Anything but a readable parameter counts as missing: show code letters.
  if (db.GetControl(status, "ENCODE_STATUS") != 0 || status.Value == "ENCODE") {
    CControl code;
    if (db.GetControl(code, "INV_CONTROL.COST_CODE") == 0)
      SetCodeTable(code.Value.Left(10));
    else
      SetCodeTable(GetDefaultCostCodeWord());
    g_cost.mode = 1;
  } else if (status.Value == "OFF") {
    SetCodeTable("          ");
    g_cost.mode = 2;
  } else if (status.Value == "NORMAL") {
    SetCodeTable("1234567890");
    g_cost.mode = 0;
  } else {
    SetCodeTable("1234567890");
    g_cost.reversed = true;
    g_cost.mode = 0;
  }
  db.Close();
}

}  // namespace

CString GetDefaultCostCodeWord() {
  const CString setting = settings::GetProfileString("Security", "CostCodeWord", "");
  const char* env = setting.c_str();
  if (std::strlen(env) == 10) {
    bool distinct = true;
    for (int i = 0; i < 10 && distinct; ++i)
      for (int j = i + 1; j < 10; ++j)
        if (env[i] == env[j]) { distinct = false; break; }
    if (distinct) return CString(env);
  }
  return CString(kDefaultCostCodeWord);
}

CString FormatCostCode(float amount, bool withCents, bool showPoint) {
  if (!g_cost.loaded) LoadCostCode();

  CString printed;
  if (withCents) {
    printed.Format("%3.2f", static_cast<double>(amount));
  } else if (std::isfinite(amount) && amount > -2147483648.0f && amount < 2147483648.0f) {
    printed.Format("%2.2d", static_cast<int>(amount));
  } else {
    // Beyond int the truncation would be undefined; print it whole instead.
    printed.Format("%.0f", std::trunc(static_cast<double>(amount)));
  }

  CString result;
  const int n = printed.GetLength();
  for (int i = 0; i < n; ++i) {
    const char c = printed[g_cost.reversed ? n - 1 - i : i];
    if (c == '.') {
      if (showPoint) result += '.';
    } else if (c >= '1' && c <= '9') {
      result += g_cost.table[c - '1'];
    } else if (c == '0') {
      result += g_cost.table[9];
    } else {
      result += c;  // the minus sign
    }
  }
  return result;
}

int GetCostCodeMode() { return g_cost.mode; }

void ResetCostCode() { g_cost.loaded = false; }

// ---------------------------------------------------------------------------
// Text

CString CleanTransmissionField(const CString& text) {
  CString result(text);
  for (char& ch : result.str()) {
    if (IsTransmissionBlank(static_cast<unsigned char>(ch))) ch = ' ';
  }
  return result;
}

void TrimLeftBlanks(CString& text) {
  std::string& s = text.str();
  const size_t first = s.find_first_not_of(' ');
  s.erase(0, first == std::string::npos ? s.size() : first);
}

void TrimRightBlanks(CString& text) {
  std::string& s = text.str();
  const size_t last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
}

bool IsBlank(const CString& text) { return text.str().find_first_not_of(' ') == std::string::npos; }

double money::RoundToCents(double x) {
  // In doubles throughout: a cent count of a large price does not fit the
  // 32-bit integer the rule was first written with. Truncation toward zero,
  // as the integer conversion did.
  const double scaled = std::trunc(x * 100.0 + 0.5);
  if (!std::isfinite(scaled)) return x;
  return scaled / 100.0;
}

CString FormatTrimmedDecimal(double value) {
  CString text = CString::Formatted("%f", value);
  if (text.Find('.') < 0) return text;  // inf, nan: nothing to trim
  text.TrimRight('0');
  text.TrimRight('.');
  return text;
}

// ---------------------------------------------------------------------------
// Dates

long ExpandShortYear(long year) {
  if (year < 40) return year + 2000;
  if (year >= 71 && year <= 99) return year + 1900;
  return year;
}

bool ParseShortDate(const char* text, qclock::Time& out) {
  const char* p = text ? text : "";
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  if (*p == '\0') {
    out = qclock::kNoTime;
    return true;
  }
  const char* first = std::strchr(p, '/');
  if (!first) return false;
  const char* second = std::strchr(first + 1, '/');
  if (!second) return false;

  const long month = numparse::ToLong(p);
  const long day = numparse::ToLong(first + 1);
  long year = ExpandShortYear(numparse::ToLong(second + 1));
  if (year > 2037) year = 2037;
  if (year <= 1970) year = 1971;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;

  const qclock::Time t = qclock::FromLocal(static_cast<int>(year), static_cast<int>(month),
                                           static_cast<int>(day), 12, 0, 0);
  if (t == qclock::kNoTime) return false;
  out = t;
  return true;
}

// ---------------------------------------------------------------------------
// Identifiers

CString MakeGuidString() {
  // The machine identifier must be unique: draw from the system's random
  // source rather than a generator seeded with the clock, which gives the
  // same identifier to two calls within one second.
  static std::mutex mu;
  static std::random_device source;
  uint32_t bits[4];
  {
    std::lock_guard<std::mutex> lock(mu);
    for (uint32_t& b : bits) b = source();
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  CString result("{");
  int digit = 0;
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    if (g > 0) result += '-';
    for (int i = 0; i < kGroups[g]; ++i, ++digit)
      result += kHex[(bits[digit / 8] >> (4 * (digit % 8))) & 15u];
  }
  result += '}';
  return result;
}

// ---------------------------------------------------------------------------
// Line list columns

namespace {

struct Range {
  int first, last;
};

bool In(int id, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges)
    if (id >= r.first && id <= r.last) return true;
  return false;
}

bool AllowedByListType(int level, int id, int listType) {
  switch (listType) {
    case 8:
      if (!In(id, {{1, 3}, {11, 11}, {15, 16}, {22, 22}, {34, 37}, {42, 42}, {62, 62},
                   {64, 64}, {68, 68}, {73, 73}}))
        return false;
      if (In(id, {{11, 11}, {34, 34}, {68, 68}}) && level < 1) return false;
      if (In(id, {{36, 37}}) && level < 2) return false;
      if (id == 64 && level < 3) return false;
      return true;
    case 6:
    case 7:
      return In(id, {{0, 3}, {7, 10}, {15, 17}, {21, 22}, {24, 29}, {35, 35}, {62, 63},
                     {70, 70}, {73, 74}});
    case 9:
      return !In(id, {{4, 6}, {17, 20}, {23, 23}, {30, 33}, {38, 42}, {62, 63}, {68, 68},
                      {70, 72}, {76, 77}});
    case 10:
    case 11:
      return In(id, {{0, 4}, {7, 8}, {15, 17}, {24, 29}, {35, 35}, {43, 43}, {62, 63},
                     {65, 67}, {69, 69}, {73, 73}});
    default:
      return id != 42;
  }
}

}  // namespace

bool IsColumnAvailable(int costLevel, int columnId, int listType) {
  if (!AllowedByListType(costLevel, columnId, listType)) return false;
  const int id = columnId;
  if (In(id, {{9, 9}, {11, 14}, {34, 34}, {40, 42}, {68, 68}})) return costLevel >= 1;
  if (In(id, {{36, 39}})) return costLevel >= 2;
  if (id == 64) return costLevel >= 3;
  if (In(id, {{44, 61}})) return listType == 9;
  if (In(id, {{65, 67}})) return listType == 10 || listType == 11;
  if (id == 75) return listType == 1;
  return true;
}
