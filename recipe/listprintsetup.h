// The list print setup: "Headers and Fonts" (the three fonts with their
// sizes and previews, the header, the page format and the footer) and
// "Margins", over CListPrintSetupModel. CFontCombo lists the scalable faces,
// each drawn in its own face.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <array>
#include <functional>

#include "printsetup.h"

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

class CFontCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CFontCombo(QWidget* parent = nullptr);
  // The system's scalable faces without the symbol fonts.
  void FillFonts();
  bool Filled() const { return m_filled; }
  std::vector<CString> Faces() const;

 private:
  bool m_filled = false;
};

class CListPrintPage1 : public QWidget {
  Q_OBJECT
 public:
  CListPrintPage1(const CListPrintSetupModel& model, QWidget* parent);
  void Read(CListPrintSetupModel::Fields& fields) const;

  CFontCombo* FontList(int font) const { return m_faces[static_cast<size_t>(font)]; }
  QComboBox* SizeBox(int font) const { return m_sizes[static_cast<size_t>(font)]; }
  // The preview of each font: the header, the footer and the page format.
  QWidget* Preview(int font) const;

 private:
  void UpdatePreview(int font);

  std::array<CFontCombo*, 3> m_faces{};
  std::array<QComboBox*, 3> m_sizes{};
  QPlainTextEdit* m_header;
  QLineEdit* m_pageFormat;
  QPlainTextEdit* m_footer;
  int m_pixelsPerInch;
};

class CListPrintPage2 : public QWidget {
  Q_OBJECT
 public:
  CListPrintPage2(const CListPrintSetupModel& model, QWidget* parent);
  void Read(CListPrintSetupModel::Fields& fields) const;
  QSpinBox* Margin(int margin) const { return m_margins[static_cast<size_t>(margin)]; }

 private:
  std::array<QSpinBox*, 4> m_margins{};
};

class CListPrintSetup : public QDialog {
  Q_OBJECT
 public:
  // printerSetup runs the printer set-up dialog ("Printer Setup ..").
  CListPrintSetup(CListPrintSetupModel& model, std::function<void()> printerSetup, QWidget* parent = nullptr);

  CListPrintPage1* Page1() const { return m_page1; }
  CListPrintPage2* Page2() const { return m_page2; }
  QTabWidget* Tabs() const { return m_tabs; }

  void accept() override;

 private:
  CListPrintSetupModel& m_model;
  QTabWidget* m_tabs;
  CListPrintPage1* m_page1;
  CListPrintPage2* m_page2;
};
