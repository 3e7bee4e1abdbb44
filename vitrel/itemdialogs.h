// The item dialogs as the exports open them. The dialogs library installs
// the Qt windows (InstallQtItemDialogs); each answers the dialog's result (the exports'
// numbering: 1 OK, 2 Cancel, 1272 an order opened from a history).
#pragma once

class CItemDialogsUi {
 public:
  virtual ~CItemDialogsUi() = default;
  virtual int FindByItem(void* host) = 0;
  virtual int ItemInfo(const char* item, const char* category, void* parent, void* host) = 0;
  virtual int ItemNotes(const char* item, void* parent) = 0;
  virtual int ItemHist(const char* customer, const char* item, void* parent) = 0;
  virtual int ItemCustHist(const char* item, void* parent) = 0;
  // A customer's past orders (opened by the customer dialogs).
  virtual int OrderHist(const char* customer, void* parent) = 0;
};

namespace vitrel {
// The installed dialogs; throws when there are none (no dialogs library).
CItemDialogsUi& ItemDialogs();
void InstallItemDialogs(CItemDialogsUi* ui);
}  // namespace vitrel
