// The pickup program's view: the saved pickups, or the open pickup's rows in
// a detailed or a summary layout (displays 5, 6 and 7), each row painted
// column by column from the layout, the caption line, the totals bar with
// the pickup's state, and the quantity cells over an open pickup's rows.
// The document decides what is shown and tells the view with its hints.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "displaylayout.h"
#include "genview.h"
#include "pickupdoc.h"
#include "reasonsel.h"

class CMyEdit;

namespace pickup {

// The view's commands.
enum PickupViewCommand : int {
  kCmdDeletePickup = 32774,
  kCmdItemHistory = 32775,
  kCmdItemDetail = 32776,
  kCmdTotalsBar = 32778,
  kCmdItemLabels = 32779,
};

// What the view reaches outside itself; Defaults() binds the libraries.
struct CPickupViewPorts {
  std::function<int()> costLevel;
  std::function<void(const CString& itemKey)> itemInfo;
  std::function<void(const CString& customer, const CString& itemKey)> itemHistory;
  // The reason selection over a line: IDOK (1) or IDCANCEL (2).
  std::function<int(CReasonSelModel& model)> selectReason;
  // Deletes a saved pickup with its lines: the record manager's status.
  std::function<int(int number)> deletePickup;

  static CPickupViewPorts Defaults();
};

class CPickupView : public CGenView {
  Q_OBJECT

 public:
  explicit CPickupView(CPickupDoc* document, CPickupViewPorts ports = CPickupViewPorts::Defaults(),
                       QWidget* parent = nullptr);
  ~CPickupView() override;

  CPickupDoc* Doc() const { return m_doc; }
  CPickupViewPorts& Ports() { return m_ports; }
  // The display shown now (5 list, 6 detailed, 7 summary).
  int Display() const { return m_display; }
  void OnUpdate(DocHint hint, int row);

  void OnInitialUpdate() override;
  void LoadColumnLayout() override;
  int GetLinesPerRow() override;
  void DrawRows(QPainter& painter, const QRect& clip) override;
  int GetCaptionHeight() override;
  int GetNonRowHeight() override;
  void DrawCaptions(QPainter& painter) override;
  void DrawTotalsBar(QPainter& painter, const QRect& area) override;
  int GetEditRowCount() override;
  int PlaceQuantityEdits(int count, int, int updateScroll) override;
  void ReloadLayout() override;
  void SelectRow(int row) override;
  void SetRowQuantity(int row, int quantity) override;
  virtual int GetTotalsBarHeight();

  bool IsCommandEnabled(int command);
  bool IsCommandChecked(int command) const;
  bool OnCommand(int command);

  // The row counter and title of the totals bar as painted now.
  CString TotalsTitle() const;
  CString RowCounter();
  bool CaptionsShown() const { return m_captions; }
  bool TotalsBarShown() const { return m_totalsBar; }

  // Delete on the selected saved pickup: asks first for one not yet
  // transmitted; false when nothing was deleted.
  bool DeleteSelectedPickup();
  // Opens the selected saved pickup (Enter, double-click on the list).
  void OpenSelectedPickup();
  // The reason selection for the selected line (double-click on a pickup).
  void EditSelectedReason();

 protected:
  bool OnKeyDown(int key, int repeat, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  int SystemFontHeight() const;
  QRect TotalsBarRect();
  void RepaintTotals();
  void Relayout();
  void ShowFromTop();
  CMyEdit* CellOfRow(int row);

  CPickupDoc* m_doc;
  CPickupViewPorts m_ports;
  std::array<std::vector<CDataColumn>, 3> m_lists;  // displays 5, 6, 7
  int m_display = displaylayout::kPickupList;
  int m_layoutLines = 0;
  bool m_captions = true;
  bool m_totalsBar = true;
  std::vector<std::unique_ptr<CMyEdit>> m_cells;
};

}  // namespace pickup
