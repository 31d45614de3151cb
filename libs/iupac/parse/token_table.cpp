/*
 * Read-only access to the generated forms list and principal-form table, with codes outside 0 to
 * kTokenCodeCount-1 giving null.
 */
#include "iupac/parse/token_table.h"

namespace ZQIUPAC {
namespace {
#include "iupac/parse/token_forms.inc"
}  // namespace

std::span<const TokenForm> TokenForms() { return kTokenForms; }

const char* TokenPrincipal(int code) {
  if (code < 0 || code >= kTokenCodeCount) return nullptr;
  return kTokenPrincipals[code];
}

}  // namespace ZQIUPAC
