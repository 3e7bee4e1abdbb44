/*
 * Moves the row font between the struct and the profile settings, one key per field, so the key
 * names in the two functions must stay the same.
 */
#include "viewfont.h"

#include "settings.h"

namespace {
constexpr const char* kSection = "Font";
}

ViewFontSpec LoadViewFontSpec() {
  ViewFontSpec s;
  s.height = settings::GetProfileInt(kSection, "Height", s.height);
  s.weight = settings::GetProfileInt(kSection, "Weight", s.weight);
  // The flags are kept as integers, and their fallback is a literal 0, so a changed default in the
  // struct would not reach them.
  s.italic = settings::GetProfileInt(kSection, "Italic", 0) != 0;
  s.underline = settings::GetProfileInt(kSection, "Underline", 0) != 0;
  s.strikeOut = settings::GetProfileInt(kSection, "StrikeOut", 0) != 0;
  s.charSet = settings::GetProfileInt(kSection, "CharSet", s.charSet);
  s.pitchAndFamily = settings::GetProfileInt(kSection, "PitchAndFamily", s.pitchAndFamily);
  s.faceName = settings::GetProfileString(kSection, "FaceName", s.faceName);
  return s;
}

bool SaveViewFontSpec(const ViewFontSpec& s) {
  bool ok = settings::WriteProfileInt(kSection, "Height", s.height);
  // &= does not short-circuit: after a failed write the rest are still tried, and ok stays false.
  ok &= settings::WriteProfileInt(kSection, "Weight", s.weight);
  ok &= settings::WriteProfileInt(kSection, "Italic", s.italic);
  ok &= settings::WriteProfileInt(kSection, "Underline", s.underline);
  ok &= settings::WriteProfileInt(kSection, "StrikeOut", s.strikeOut);
  ok &= settings::WriteProfileInt(kSection, "CharSet", s.charSet);
  ok &= settings::WriteProfileInt(kSection, "PitchAndFamily", s.pitchAndFamily);
  ok &= settings::WriteProfileString(kSection, "FaceName", s.faceName);
  return ok;
}
