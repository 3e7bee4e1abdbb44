// The ingredient list of the recipe editor: the editable list showing
// CMenuListModel's rows, its cells edited in place. Every rule is the
// model's; the list forwards each click and each end of an edit to it and
// shows what it answers. The editor hears of each change through
// lineChanged (1: a line was edited, 0: a line was re-priced).
#pragma once

#include "menulistmodel.h"
#include "mylistctrl.h"

class CMenuListCtrl : public CMyListCtrl {
  Q_OBJECT
 public:
  explicit CMenuListCtrl(QWidget* parent = nullptr, MenuListPorts ports = MenuListPorts::Default());

  // The eleven columns with their editors and the portion types.
  void InsertMenuColumns();

  void SetCustomer(const CString& customer) { m_model.SetCustomer(customer); }
  int AddLine(const CString& item, const CString& unit, const CString& description, double cost, double portionsPerItem,
              const CString& portionType, double portions);
  void SetSellPrice(double price);
  bool GetLineDetail(int row, CMenuItemDetail& out) const { return m_model.GetLineDetail(row, out); }
  bool GetSelectedLine(CMenuItemDetail& out) const;
  bool DeleteSelectedLine();
  void ClearLines();
  bool ReloadLineDefaults(int row, const CString& item, const CString& unit);
  double TotalCost() const { return m_model.TotalCost(); }
  // The first selected row, -1 for none.
  int SelectedRow() const;

  CMenuListModel& MenuModel() { return m_model; }

  void EndCellEdit(const CellEditEnd& end) override;
  void RowsReordered(const std::vector<int>& order) override;

 signals:
  void lineChanged(int what);

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  // The row's texts and colours as the model holds them.
  void ShowRow(int row);
  void ApplyUnitColumn();

  CMenuListModel m_model;
};
