/*
 * Implements the ZQTypedParameter<T> interface with members that keep each setting as a string, a
 * vector of strings or a vector of ZQParameterRange. A new object is not required, not a list, and
 * has keyless, visibility and order all 0. Layers above read the stored texts directly through the
 * public counts and the protected vector references, without allocating iterators. The extern
 * declarations keep including files from instantiating the six listed types; their code comes from
 * the matching source.
 */
#pragma once
// The text layer of every parameter: all settings stored as text, exactly as
// given (the typed layers above store canonical texts made from converted
// values). The typed operations are left to the layers above.

#include <string>
#include <vector>

#include "system/interface/parameter.h"

namespace ZQSystem {

template <class T>
class ZQTypedParameterImpl : public ZQTypedParameter<T> {
 public:
  // SetName and AddAlias return false for text that is not one word; every other setter returns
  // true.
  bool SetName(const std::string& text) override;
  bool SetBrief(const std::string& text) override;
  // Set replaces the whole list with one text, while Add appends to it.
  bool SetValue(const std::string& text) override;
  bool SetDefault(const std::string& text) override;
  bool AddValue(const std::string& text) override;
  bool AddDefault(const std::string& text) override;
  bool SetRequired(bool required) override;
  bool SetKeyless(unsigned keyless) override;
  bool SetVisibility(int visibility) override;
  bool SetOrder(int order) override;
  bool AddDetailLine(const std::string& line) override;
  bool AddAlias(const std::string& text) override;
  bool AddLegalValue(const std::string& text) override;
  bool AddIllegalValue(const std::string& text) override;
  bool AddLegalRange(const std::string& low, const std::string& high) override;
  bool AddIllegalRange(const std::string& low, const std::string& high) override;
  bool SetElement(const std::string& text) override;
  bool SetCommand(const std::string& text) override;
  bool SetList(bool list) override;
  bool ClearValues() override;
  bool ClearDefaults() override;

  std::string GetName() const override;
  std::string GetBrief() const override;
  // An index at or past the count yields an empty text.
  std::string GetValue(unsigned i) const override;
  std::string GetDefault(unsigned i) const override;
  // Each call returns a new iterator that the caller must delete.
  ZQIterBase<const std::string>* GetValues() const override;
  ZQIterBase<const std::string>* GetDefaults() const override;
  bool IsRequired() const override;
  unsigned GetKeyless() const override;
  int GetVisibility() const override;
  int GetOrder() const override;
  ZQIterBase<const std::string>* GetDetailLines() const override;
  ZQIterBase<const std::string>* GetAliases() const override;
  ZQIterBase<const std::string>* GetLegalValues() const override;
  ZQIterBase<const std::string>* GetIllegalValues() const override;
  ZQIterBase<const ZQParameterRange>* GetLegalRanges() const override;
  ZQIterBase<const ZQParameterRange>* GetIllegalRanges() const override;
  std::string GetElement() const override;
  std::string GetCommand() const override;
  bool IsList() const override;

  // Gives the type id of ZQTypedParameter<T> for this T.
  int GetTypedTypeId() const override;

  // Number of value (default) texts, for the layers above.
  unsigned ValueTextCount() const { return static_cast<unsigned>(m_values.size()); }
  // Together with GetDefault(i), this lets a caller walk the defaults by index, from 0 to the
  // count minus one.
  unsigned DefaultTextCount() const { return static_cast<unsigned>(m_defaults.size()); }

 protected:
  // The stored lists, read by the typed layers.
  const std::vector<std::string>& ValueTexts() const { return m_values; }
  // Element references taken through these stay valid only until a later Set, Add or Clear call
  // changes the same list.
  const std::vector<std::string>& DefaultTexts() const { return m_defaults; }
  const std::vector<std::string>& LegalValueTexts() const { return m_legal_values; }
  const std::vector<std::string>& IllegalValueTexts() const { return m_illegal_values; }
  const std::vector<ZQParameterRange>& LegalRangeTexts() const { return m_legal_ranges; }
  const std::vector<ZQParameterRange>& IllegalRangeTexts() const { return m_illegal_ranges; }

 private:
  std::string m_name;
  std::string m_brief;
  std::vector<std::string> m_values;
  std::vector<std::string> m_defaults;
  // These initializers are the only defaults, since the class declares no constructor.
  bool m_required = false;
  unsigned m_keyless = 0;
  int m_visibility = 0;
  int m_order = 0;
  std::vector<std::string> m_aliases;
  std::vector<std::string> m_legal_values;
  std::vector<std::string> m_illegal_values;
  std::vector<ZQParameterRange> m_legal_ranges;
  std::vector<ZQParameterRange> m_illegal_ranges;
  std::vector<std::string> m_detail_lines;
  std::string m_element;
  std::string m_command;
  bool m_list = false;
};

// Each of these is paired with an explicit instantiation in the source file, which supplies the
// member code.
extern template class ZQTypedParameterImpl<float>;
extern template class ZQTypedParameterImpl<double>;
extern template class ZQTypedParameterImpl<int>;
extern template class ZQTypedParameterImpl<unsigned int>;
extern template class ZQTypedParameterImpl<bool>;
extern template class ZQTypedParameterImpl<std::string>;

}  // namespace ZQSystem
