/*
 * Holds the keypad's key table and the number being entered: Press looks the id up in the table
 * and lets the entry decide what happens to the number.
 */
#include "phonemodel.h"

#include <algorithm>

ScreenRect CentredOver(const ScreenRect& owner, int width, int height) {
  ScreenRect r;
  r.Width = width;
  r.Height = height;
  // An owner at 50 that is 400 wide and a dialog 600 wide give 50 - 100 = -50, which is raised to
  // 0.
  r.Left = std::max(0, owner.Left + (owner.Width - width) / 2);
  r.Top = std::max(0, owner.Top + (owner.Height - height) / 2);
  return r;
}

const std::vector<CPhoneKeypadModel::Key>& CPhoneKeypadModel::Keys() {
  static const std::vector<Key> keys = {
      {kIdKey1, "\n1", "1", true},        {kIdKey2, "ABC\n2", "2", true},    {kIdKey3, "DEF\n3", "3", true},
      {kIdKey4, "GHI\n4", "4", true},     {kIdKey5, "JKL\n5", "5", true},    {kIdKey6, "MNO\n6", "6", true},
      {kIdKey7, "PRS\n7", "7", true},     {kIdKey8, "TUV\n8", "8", true},    {kIdKey9, "WXY\n9", "9", true},
      {kIdKeyStar, "\n*", "*", true},     {kIdKey0, "\n0", "0", true},       {kIdKeyHash, "\n#", "#", true},
      {kIdPause, "Insert Pause", ",", false}, {kIdClear, "Clear Number", nullptr, false},
  };
  return keys;
}

// The result points into the static table, so it stays valid for the whole run; null means no such
// key.
const CPhoneKeypadModel::Key* CPhoneKeypadModel::FindKey(int id) {
  for (const Key& k : Keys())
    if (k.Id == id) return &k;
  return nullptr;
}

bool CPhoneKeypadModel::Press(int id) {
  const Key* key = FindKey(id);
  if (!key) return false;
  if (key->Appends)
    m_number += key->Appends;
  else
    m_number.Empty();
  return true;
}
