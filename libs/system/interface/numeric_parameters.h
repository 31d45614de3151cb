#pragma once
// The four numeric parameter classes. They differ only in their value type:
// conversion (float and double: decimal numbers; int: signed 32-bit decimal;
// unsigned int: 0 to 4294967295, an optional '+'), canonical text ("%.6lf",
// "%.12lf", decimal digits) and comparisons.

#include <string>

#include "system/interface/pod_parameter.h"

namespace ZQSystem {

class ZQFloatParameter final : public ZQPODParameter<float> {
 public:
  static constexpr const char* TypeName = "float";
  std::string GetTypeName() const override;
  ZQParameter* Clone() const override;
  virtual int GetClassTypeId() const;
};

class ZQDoubleParameter final : public ZQPODParameter<double> {
 public:
  static constexpr const char* TypeName = "double";
  std::string GetTypeName() const override;
  ZQParameter* Clone() const override;
  virtual int GetClassTypeId() const;
};

class ZQIntParameter final : public ZQPODParameter<int> {
 public:
  static constexpr const char* TypeName = "int";
  std::string GetTypeName() const override;
  ZQParameter* Clone() const override;
  virtual int GetClassTypeId() const;
};

// Not registered with the parameter factory: a definition text cannot ask
// for it, but code may make one directly.
class ZQUIntParameter final : public ZQPODParameter<unsigned int> {
 public:
  static constexpr const char* TypeName = "unsigned_int";
  std::string GetTypeName() const override;
  ZQParameter* Clone() const override;
  virtual int GetClassTypeId() const;
};

}  // namespace ZQSystem
