#pragma once
// The typed layer of the parameters over plain value types (float, double,
// int, unsigned int, bool, std::string): typed value and default lists beside
// the texts, conversion of texts into values, the legality test and the
// binary form of the typed lists.
//
// Texts of this layer are canonical: every value and default text was made
// from a converted value (a float as "%.6lf", a double as "%.12lf", integers
// in decimal, bools as "true"/"false", strings unchanged), never stored as the
// caller wrote it.

#include <deque>
#include <string>

#include "system/interface/typed_parameter_impl.h"

namespace ZQSystem {

template <class T>
class ZQPODParameter : public ZQTypedParameterImpl<T> {
 public:
  // Convert; on failure false and nothing changes; otherwise the text layer
  // operation of the same name with the canonical text. The typed lists are
  // not touched: Load brings them up to date.
  bool SetValue(const std::string& text) override;
  bool SetDefault(const std::string& text) override;
  bool AddValue(const std::string& text) override;
  bool AddDefault(const std::string& text) override;
  bool ClearValues() override;
  bool ClearDefaults() override;
  bool HasValue(unsigned i) const override;
  bool HasDefault(unsigned i) const override;
  // Rebuild the typed list from the texts; at the first text that does not
  // convert the typed list is emptied and the result is false.
  bool LoadValue() override;
  bool LoadDefault() override;
  bool IsLegal(const std::string& text) const override;
  bool HasSetting(const std::string& text) const override;

  // Two blocks, typed values then typed defaults: kind byte 0x01, element
  // count and elements, in the byte order of the writing machine.
  int WriteBinary(unsigned char* buffer, unsigned length) const override;
  int ReadBinary(const unsigned char* buffer, unsigned length) override;
  int BinarySize() const override;

  // A legal value goes to the texts (canonical text) and to the typed list
  // (the value itself); an illegal one is refused with false.
  bool AddTypedValue(const T& value) override;
  bool AddTypedDefault(const T& value) override;
  bool SetTypedValue(const T& value) override;
  bool SetTypedDefault(const T& value) override;
  bool GetTypedValue(T& out, unsigned i) const override;
  bool GetTypedDefault(T& out, unsigned i) const override;
  ZQIterBase<const T>* GetTypedValues() const override;
  ZQIterBase<const T>* GetTypedDefaults() const override;

  // Illegal values, illegal ranges, then (when there are any) legal values
  // and legal ranges decide; unreadable legality settings are reported
  // through the error handler at level 5.
  virtual bool IsLegalValue(const T& value) const;

 private:
  bool LoadList(const std::vector<std::string>& texts, std::deque<T>& list);
  bool InRange(const ZQParameterRange& range, const T& value, bool& in_range) const;

  std::deque<T> m_typed_values;
  std::deque<T> m_typed_defaults;
};

extern template class ZQPODParameter<float>;
extern template class ZQPODParameter<double>;
extern template class ZQPODParameter<int>;
extern template class ZQPODParameter<unsigned int>;
extern template class ZQPODParameter<bool>;
extern template class ZQPODParameter<std::string>;

}  // namespace ZQSystem
