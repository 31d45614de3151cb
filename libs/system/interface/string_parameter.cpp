/*
 * String parameters store any text, refuse ranges and judge legal values only by wildcard
 * patterns. IsLegalValue passes the value and the parameter's legal and illegal pattern texts to
 * ZQMatchLegalPatterns, which tests the illegal patterns first.
 */
#include "system/interface/string_parameter.h"

#include "platform/string_utils.h"
#include "system/type_id.h"

namespace ZQSystem {

bool ZQMatchLegalPatterns(const std::string& text, const std::vector<std::string>& legal,
                          const std::vector<std::string>& illegal) {
  // An illegal match wins even when the text also matches a legal pattern.
  for (const std::string& pattern : illegal)
    if (ZQPlatform::ZQStringMatch(text, pattern)) return false;
  // With no legal pattern, every text that escapes the illegal ones is legal, the empty text
  // included.
  if (legal.empty()) return true;
  for (const std::string& pattern : legal)
    if (ZQPlatform::ZQStringMatch(text, pattern)) return true;
  return false;
}

bool ZQStringParameter::AddLegalRange(const std::string&, const std::string&) { return false; }
bool ZQStringParameter::AddIllegalRange(const std::string&, const std::string&) { return false; }

std::string ZQStringParameter::GetTypeName() const { return TypeName; }
ZQParameter* ZQStringParameter::Clone() const { return new ZQStringParameter(*this); }

bool ZQStringParameter::IsLegalValue(const std::string& value) const {
  return ZQMatchLegalPatterns(value, LegalValueTexts(), IllegalValueTexts());
}

int ZQStringParameter::GetClassTypeId() const { return ZQTypeIdOf<ZQStringParameter>(); }

}  // namespace ZQSystem
