/*
 * Keeps the joined text and its split lines in step by letting both grow only through AddMessage.
 */
#include "msgmodel.h"

void CMsgModel::AddMessage(const CString& text) {
  if (text.IsEmpty()) return;
  if (!m_all.IsEmpty()) m_all += "\n";
  m_all += text;
  CString rest = text;
  for (int brk = rest.Find('\n'); brk >= 0; brk = rest.Find('\n')) {
    m_lines.push_back(rest.Left(brk));
    rest = rest.Mid(brk + 1);
  }
  m_lines.push_back(rest);
  m_top = static_cast<int>(m_lines.size()) - 1;
}

void CMsgModel::SetMessages(const CString& text) {
  m_lines.clear();
  m_top = -1;
  m_all.Empty();
  AddMessage(text);
}

void CMsgModel::OnInitDialog() {
  // A copy is needed: SetMessages empties m_all before it reads its reference argument.
  const CString all = m_all;
  SetMessages(all);
}
