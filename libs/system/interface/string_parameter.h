#pragma once
// String parameters. Texts are stored exactly as passed (no trimming; the
// empty text is allowed). Legal and illegal values are wildcard patterns
// (ZQStringMatch: at most two '*'); ranges are refused.

#include <string>
#include <vector>

#include "system/interface/pod_parameter.h"

namespace ZQSystem {

// The pattern test of string and file parameters: false when the text
// matches an illegal pattern; otherwise true when there is no legal pattern
// or the text matches one of them.
bool ZQMatchLegalPatterns(const std::string& text, const std::vector<std::string>& legal,
                          const std::vector<std::string>& illegal);

class ZQStringParameter final : public ZQPODParameter<std::string> {
 public:
  static constexpr const char* TypeName = "string";

  // Refused: false, nothing stored.
  bool AddLegalRange(const std::string& low, const std::string& high) override;
  bool AddIllegalRange(const std::string& low, const std::string& high) override;

  std::string GetTypeName() const override;
  ZQParameter* Clone() const override;
  bool IsLegalValue(const std::string& value) const override;
  virtual int GetClassTypeId() const;
};

}  // namespace ZQSystem
