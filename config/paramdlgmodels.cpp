/*
 * Checks a newly typed password pair, holds the accepted one until the model is destroyed, and
 * gives the text of each cost level.
 */
#include "paramdlgmodels.h"

#include "msgbox.h"
#include "suitepassword.h"

CChangePasswordModel::~CChangePasswordModel() { suitepassword::Wipe(m_password); }

bool CChangePasswordModel::Ok(const CString& password, const CString& confirmation) {
  if (password != confirmation) {
    msgbox::Show("The password entry does not match.  Please try again.");
    return false;
  }
  if (password.IsEmpty() &&
      !msgbox::AskYesNo("You have entered a blank password.  Are you sure that you want to disable this password?"))
    return false;
  // Reached only once the pair is accepted, so a refusal keeps the password taken earlier.
  suitepassword::Wipe(m_password);
  m_password = password;
  return true;
}

const char* CStateSelModel::LevelText(int level) {
  switch (level) {
    case 1: return "Cost Level 1 - Salesrep Cost";
    case 2: return "Cost Level 2 - Office Cost";
    case 3: return "Cost Level 3 - Invoice Cost";
    default: return "Cost Level 0 - Customer Level";
  }
}
