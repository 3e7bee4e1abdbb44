// An order program of this process for the price book's tools and
// benchmarks: it has the customer given open (none: no order program),
// answers its host-kind question 0 and lets every item be sold, through a
// shared block that lives as long as the object.
#pragma once

#include "handoff.h"
#include "ipcmessages.h"

namespace booktest {

class CFixedOrderProgram {
 public:
  explicit CFixedOrderProgram(const CString& customer)
      : m_customer(customer), m_block(customer.IsEmpty() ? qipc::SharedBlock() : qipc::SharedBlock::Create()) {}

  pricebook::ProgramLink Link() {
    pricebook::ProgramLink p;
    p.findWindow = [this](const QString& name) {
      return m_block && name == QLatin1String(pricebook::kOrderClass) ? qipc::WindowRef(qipc::EndpointOf(name), 1)
                                                                       : qipc::WindowRef();
    };
    p.sendMessage = [this](qipc::WindowRef, std::uint32_t, qipc::WParam code, qipc::LParam) -> qipc::LResult {
      if (code == qipc::SRQ_GETCUSTOMER) qipc::SetCustomerNumber(*m_block, m_customer);
      if (code == qipc::SRQ_HOSTFLAG) m_block->flag = 0;
      return 1;
    };
    p.openBlock = [] { return qipc::SharedBlock::Open(); };
    return p;
  }

 private:
  CString m_customer;
  qipc::SharedBlock m_block;
};

}  // namespace booktest
