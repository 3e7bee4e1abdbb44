// The rules of the order line editor: the one-row dialog over a selected
// line of an editable order. It edits a copy of the line; which fields may be
// typed into, where Enter goes and what may be typed follow from the cost
// level and the special-order flag. The Qt dialog (orderlinedlg.*) only shows
// the fields and forwards the user's events here.
#pragma once

#include <functional>

#include "cstring.h"
#include "lineitem.h"

class COrderLineModel {
 public:
  enum Field : int { kDescription, kQuantity, kPrice, kSalesmanCost, kOfficeCost, kComment, kFieldCount, kNone = -1 };

  struct FieldRule {
    bool readOnly = true;  // also out of the tab order
    bool numbersOnly = false;
    Field enterGoesTo = kNone;  // kNone: the focus stays (the comment's Enter is OK)
  };

  // The price check of the price rules: true to accept (the price may come
  // back replaced), false to keep the user in the price field.
  using ValidateFn = std::function<bool(float& price, float salesmanCost, float officeCost, float invoiceCost,
                                        bool specialOrder, float unitValueC, float minimumPrice)>;

  struct Context {
    int costLevel = 0;
    bool allowContractEdit = false;
    bool displayDealCost = false;
    ValidateFn validate;
  };

  COrderLineModel(const CLineItem& line, Context context);

  const FieldRule& Rule(Field f) const { return m_rules[f]; }
  Field StartField() const { return m_special ? kDescription : kQuantity; }
  CString SalesmanCaption() const { return m_context.costLevel > 0 ? "SC:" : ""; }
  CString OfficeCaption() const { return m_context.costLevel > 1 ? "OC:" : ""; }
  CString ItemLabel() const;
  CString PackSize() const { return m_line.m_packSize; }
  // The texts the fields start with.
  CString Text(Field f) const { return m_text[f]; }
  // A character typed in a field: false when it is refused (beep).
  bool AcceptsChar(Field f, char c) const;

  // What a field shows now (the price check reads a special line's costs).
  void SetFieldText(Field f, const CString& text) {
    if (f >= 0 && f < kFieldCount) m_text[f] = text;
  }
  // The price field lost the focus with this text. modified: the user typed
  // in it since the last check. Answers false when the focus must go back to
  // the price; text then or afterwards holds what the field shows.
  bool OnKillFocusPrice(const CString& priceText, bool modified, CString& shownText);
  int ValidateCalls() const { return m_validateCalls; }

  // OK with the texts of the six fields: false (with the range message) when
  // the quantity is not a whole number from 0 to 999; the dialog stays open.
  bool OnOK(const CString (&texts)[kFieldCount]);
  const CLineItem& Line() const { return m_line; }

 private:
  // Whether a cost field is shown at this cost level: a hidden cost is never
  // taken from its (empty) field.
  bool SalesmanCostShown() const { return m_context.costLevel > 0; }
  bool OfficeCostShown() const { return m_context.costLevel > 1; }

  CLineItem m_line;
  Context m_context;
  bool m_special;
  FieldRule m_rules[kFieldCount];
  CString m_text[kFieldCount];
  int m_validateCalls = 0;
};

// The number in a cost or price field, 0 for an empty or unreadable one.
float ParseAmount(const CString& text);
