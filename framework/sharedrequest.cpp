/*
 * Answers requests that arrive in a shared block: OnSharedRequest opens it and AnswerSharedRequest
 * writes the result into the same block. The return value mostly says whether the request could be
 * answered, with the result itself in the block's fields; SRQ_ACCEPTITEM instead returns its
 * verdict directly.
 */
#include "sharedrequest.h"

#include "genapp.h"
#include "gendoc.h"
#include "ipcmessages.h"

namespace framework {
namespace {

// "item\tcategory\tmajor\tline": each field runs to the next tab; where a
// tab is missing the fields from there on stay empty and the rest of the
// text is the product line.
struct ItemFields {
  CString field[4];
};

ItemFields SplitItemText(const CString& text) {
  ItemFields f;
  CString rest = text;
  for (int i = 0; i < 3; ++i) {
    const int tab = rest.Find('\t');
    if (tab < 0) break;
    // "100\tA" puts "100" in field 0; the loop then finds no tab, so "A" lands in field 3 and
    // fields 1 and 2 stay empty.
    f.field[i] = rest.Left(tab);
    rest = rest.Mid(tab + 1);
  }
  f.field[3] = rest;
  return f;
}

}  // namespace

qipc::LResult AnswerSharedRequest(std::uint32_t code, qipc::SharedRequestBlock& block,
                                  const SharedRequestContext& context) {
  CGenDoc* doc = context.document;
  CGenApp* app = context.app;
  const QByteArray text = qipc::RequestText(block);
  switch (code) {
    case qipc::SRQ_ORDEROPEN:
      // Without a document the block is left untouched; 0 here means no answer, while a closed
      // order answers 1 with flag 0.
      if (!doc) return 0;
      block.flag = doc->IsOrderOpen() ? 1 : 0;
      return 1;
    case qipc::SRQ_ORDEREDITABLE:
      if (!doc) return 0;
      block.flag = doc->IsOrderOpen() && doc->IsOrderEditable() ? 1 : 0;
      return 1;
    case qipc::SRQ_ACCEPTITEM: {
      if (!app) return 0;
      const ItemFields f = SplitItemText(CString(text.constData(), static_cast<int>(text.size())));
      return app->FindItemAuthorization(f.field[0], f.field[1], f.field[2], f.field[3]) == 1 ? 1 : 0;
    }
    case qipc::SRQ_GETCUSTOMER: {
      if (!doc) return 0;
      // The local copy keeps the characters behind c_str() alive during the call below.
      const CString customer = doc->GetCustomerNumber();
      qipc::SetCustomerNumber(block, customer.c_str());
      return 1;
    }
    case qipc::SRQ_HOSTFLAG:
      if (!app) return 0;
      block.flag = app->GetHostFlag() == 1 ? 1 : 0;
      return 1;
    case qipc::SRQ_FINDITEM: {
      if (!doc) return 0;
      // The flag carries the request's wish to move on the way in and the found mark on the way
      // out, so it must be read before it is cleared.
      const bool move = block.flag != 0;
      block.flag = 0;
      if (doc->IsOrderOpen()) {
        const int row = doc->FindItemRow(CString(text.constData(), static_cast<int>(text.size())), move);
        // The row is stored even when negative; the flag tells whether it counts. With no open
        // order the row isn't written at all.
        block.row = row;
        if (row >= 0) {
          block.flag = 1;
          if (move && context.goToRow) context.goToRow(row);
        }
      }
      return 1;
    }
    default: return 0;
  }
}

qipc::LResult OnSharedRequest(std::uint32_t code, const SharedRequestContext& context) {
  qipc::SharedBlock block = qipc::SharedBlock::Open();
  // A block that can't be opened gives the same 0 as an unknown code.
  if (!block) return 0;
  return AnswerSharedRequest(code, *block, context);
}

}  // namespace framework
