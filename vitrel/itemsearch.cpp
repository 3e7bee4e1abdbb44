#include "itemsearch.h"

#include "ipcmessages.h"

void CFindItemModel::TextChanged(const CString& text) {
  if (text.IsEmpty()) return;
  m_host.Ask(qipc::SRQ_FINDITEM, QByteArray(text.c_str()), true);
}

vitrel::AddResult CFindItemModel::Enter(const CString& text, const vitrel::UnitChooser& choose) {
  if (text.IsEmpty()) return vitrel::AddResult::NoItem;
  // Item numbers are upper-case keys: the host gets the number as stored.
  CString item = text;
  item.MakeUpper();
  // The item number's width; a longer text stays as typed.
  while (item.GetLength() < 12) item += " ";
  return vitrel::AddItemToHost(item, m_host, choose, true);
}
