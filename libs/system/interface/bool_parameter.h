#pragma once
// Bool parameters. Texts convert with ZQStringToBool ("0", "1" and the words
// yes/no, true/false, on/off, y/n, t/f in any letter case, nothing around
// them) and are stored as "true" or "false". Legal and illegal values and
// ranges are refused, so IsLegal is exactly "is the text a bool spelling":
// the command-line parser relies on that to tell whether the word after a
// bool key is its value.

#include <string>

#include "system/interface/pod_parameter.h"

namespace ZQSystem {

class ZQBoolParameter final : public ZQPODParameter<bool> {
 public:
  static constexpr const char* TypeName = "bool";

  // Refused: false, nothing stored.
  bool AddLegalValue(const std::string& text) override;
  bool AddIllegalValue(const std::string& text) override;
  bool AddLegalRange(const std::string& low, const std::string& high) override;
  bool AddIllegalRange(const std::string& low, const std::string& high) override;

  std::string GetTypeName() const override;
  ZQParameter* Clone() const override;
  virtual int GetClassTypeId() const;
};

}  // namespace ZQSystem
