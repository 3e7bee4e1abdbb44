// A list of tab-separated lines shown in columns: the view of the customer
// dialogs' list boxes with tab stops. The lines stay in the model; the view
// asks for the ones it paints.
#pragma once

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QPushButton>
#include <map>
#include <QTreeView>
#include <functional>
#include <vector>

#include "cstring.h"

class CTabbedLines : public QAbstractTableModel {
  Q_OBJECT
 public:
  CTabbedLines(int columns, std::function<int()> count, std::function<const CString&(int)> line, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Column headings; without them the view shows no header.
  void SetHeadings(QStringList headings) { m_headings = std::move(headings); }
  bool HasHeadings() const { return !m_headings.isEmpty(); }
  // The lines changed: everything is asked again.
  void Reset();
  // Columns whose text is right-aligned.
  void SetRightAligned(std::vector<int> columns) { m_right = std::move(columns); }

 private:
  int m_columns;
  std::function<int()> m_count;
  std::function<const CString&(int)> m_line;
  std::vector<int> m_right;
  QStringList m_headings;
};

class CTabbedList : public QTreeView {
  Q_OBJECT
 public:
  // `stops`: the tab stops in the list box's units (a quarter of a
  // character's width each); columns after the last stop share the rest.
  CTabbedList(CTabbedLines* lines, std::vector<int> stops, QWidget* parent);
  // The row selected, -1 when none.
  int SelectedRow() const;
  // Selects the row (-1: none) and scrolls it into view.
  void SelectRow(int row);

  // Widens the columns (but the last) that their texts or headings do not
  // fit; for short lists only, as it looks at every line.
  void FitColumns();

  QSize sizeHint() const override;

 private:
  void SizeColumns();
  double PixelsPerStop() const;
  std::vector<int> m_stops;
};

// A push button of a dialog's button row, no default of its own, kept under
// its control id.
QPushButton* AddRowButton(QBoxLayout* row, std::map<int, QWidget*>& controls, int id, const char* caption,
                          QWidget* parent);
