/*
 * Reads one item record at construction and keeps its heading and notes as text.
 */
#include "itemnotes.h"

#include "item.h"

CItemNotesModel::CItemNotesModel(const CString& itemNo) {
  CItemDB items;
  CItem item;
  if (items.Open() != 0 || items.GetRecord(item, itemNo) != 0) return;
  m_heading = "Notes for Item: " + item.ItemNumber + "-" + item.Description;
  m_notes = item.Notes;
}
