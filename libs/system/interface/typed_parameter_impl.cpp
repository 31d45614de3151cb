/*
 * Keeps each setting of a parameter as the text it was given and answers every getter from those
 * stored texts. Setters assign or append to member strings and vectors and return true, except
 * SetName and AddAlias, which reject text that is not a single word. List getters hand out newly
 * allocated iterators over the member vectors, and indexed getters fall back to an empty text. The
 * explicit instantiations at the end compile all of these members for the listed element types.
 */
#include "system/interface/typed_parameter_impl.h"

#include <vector>

#include "platform/memory_stream.h"
#include "platform/stream.h"
#include "platform/string_utils.h"
#include "system/interface/stl_iter.h"
#include "system/type_id.h"

namespace ZQSystem {

namespace {

// The one word of a text, split at blanks, tabs and line feeds; false when
// the text holds no word or more than one.
bool SingleWord(const std::string& text, std::string& word) {
  // Splitting at any of the three separators means a text such as "alpha beta" gives two pieces
  // and is rejected; on rejection word is left untouched.
  std::vector<std::string> pieces;
  ZQPlatform::ZQSplitString(pieces, text, " \t\n");
  if (pieces.size() != 1) return false;
  word = pieces.front();
  return true;
}

// An index past the end gives an empty text instead of failing. For example, with two values
// stored, index 2 returns "", so only the count tells a missing entry from a stored empty one.
std::string TextAt(const std::vector<std::string>& texts, unsigned i) {
  return i < texts.size() ? texts[i] : std::string();
}

// The iterator is allocated here and owned by the caller. It is given the member's address, not a
// copy, and being a template it serves the range vectors as well as the text vectors.
template <class C>
ZQIterBase<const typename C::value_type>* IterateTexts(const C& texts) {
  return new ZQSTLIter<ConstIterGuts<C>>(&texts);
}

}  // namespace

template <class T>
bool ZQTypedParameterImpl<T>::SetName(const std::string& text) {
  // m_name itself is the output, so it changes only when the text is exactly one word.
  return SingleWord(text, m_name);
}

template <class T>
bool ZQTypedParameterImpl<T>::SetBrief(const std::string& text) {
  m_brief = text;
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetValue(const std::string& text) {
  // assign(1, text) replaces the whole list with one entry. After AddValue("a") and AddValue("b"),
  // SetValue("c") leaves just ["c"].
  m_values.assign(1, text);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetDefault(const std::string& text) {
  m_defaults.assign(1, text);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::AddValue(const std::string& text) {
  // Appends with no check for duplicates or for a prior SetValue.
  m_values.push_back(text);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::AddDefault(const std::string& text) {
  m_defaults.push_back(text);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetRequired(bool required) {
  m_required = required;
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetKeyless(unsigned keyless) {
  m_keyless = keyless;
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetVisibility(int visibility) {
  m_visibility = visibility;
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetOrder(int order) {
  m_order = order;
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::AddDetailLine(const std::string& line) {
  m_detail_lines.push_back(line);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::AddAlias(const std::string& text) {
  std::string word;
  // A rejected alias leaves the alias list unchanged and reports false.
  if (!SingleWord(text, word)) return false;
  m_aliases.push_back(word);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::AddLegalValue(const std::string& text) {
  m_legal_values.push_back(text);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::AddIllegalValue(const std::string& text) {
  m_illegal_values.push_back(text);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::AddLegalRange(const std::string& low, const std::string& high) {
  // Both bounds are kept as text and neither their order nor their form is checked here.
  m_legal_ranges.emplace_back(low, high);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::AddIllegalRange(const std::string& low, const std::string& high) {
  m_illegal_ranges.emplace_back(low, high);
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetElement(const std::string& text) {
  m_element = text;
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetCommand(const std::string& text) {
  m_command = text;
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::SetList(bool list) {
  m_list = list;
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::ClearValues() {
  // Afterwards GetValue returns "" for every index and ValueTextCount is 0.
  m_values.clear();
  return true;
}

template <class T>
bool ZQTypedParameterImpl<T>::ClearDefaults() {
  m_defaults.clear();
  return true;
}

template <class T>
std::string ZQTypedParameterImpl<T>::GetName() const {
  return m_name;
}

template <class T>
std::string ZQTypedParameterImpl<T>::GetBrief() const {
  return m_brief;
}

template <class T>
std::string ZQTypedParameterImpl<T>::GetValue(unsigned i) const {
  return TextAt(m_values, i);
}

template <class T>
std::string ZQTypedParameterImpl<T>::GetDefault(unsigned i) const {
  return TextAt(m_defaults, i);
}

template <class T>
ZQIterBase<const std::string>* ZQTypedParameterImpl<T>::GetValues() const {
  return IterateTexts(m_values);
}

template <class T>
ZQIterBase<const std::string>* ZQTypedParameterImpl<T>::GetDefaults() const {
  return IterateTexts(m_defaults);
}

template <class T>
bool ZQTypedParameterImpl<T>::IsRequired() const {
  return m_required;
}

template <class T>
unsigned ZQTypedParameterImpl<T>::GetKeyless() const {
  return m_keyless;
}

template <class T>
int ZQTypedParameterImpl<T>::GetVisibility() const {
  return m_visibility;
}

template <class T>
int ZQTypedParameterImpl<T>::GetOrder() const {
  return m_order;
}

template <class T>
ZQIterBase<const std::string>* ZQTypedParameterImpl<T>::GetDetailLines() const {
  return IterateTexts(m_detail_lines);
}

template <class T>
ZQIterBase<const std::string>* ZQTypedParameterImpl<T>::GetAliases() const {
  return IterateTexts(m_aliases);
}

template <class T>
ZQIterBase<const std::string>* ZQTypedParameterImpl<T>::GetLegalValues() const {
  return IterateTexts(m_legal_values);
}

template <class T>
ZQIterBase<const std::string>* ZQTypedParameterImpl<T>::GetIllegalValues() const {
  return IterateTexts(m_illegal_values);
}

template <class T>
ZQIterBase<const ZQParameterRange>* ZQTypedParameterImpl<T>::GetLegalRanges() const {
  // The same helper yields a ZQParameterRange iterator here, because its value type follows the
  // vector passed in.
  return IterateTexts(m_legal_ranges);
}

template <class T>
ZQIterBase<const ZQParameterRange>* ZQTypedParameterImpl<T>::GetIllegalRanges() const {
  return IterateTexts(m_illegal_ranges);
}

template <class T>
std::string ZQTypedParameterImpl<T>::GetElement() const {
  return m_element;
}

template <class T>
std::string ZQTypedParameterImpl<T>::GetCommand() const {
  return m_command;
}

template <class T>
bool ZQTypedParameterImpl<T>::IsList() const {
  return m_list;
}

template <class T>
int ZQTypedParameterImpl<T>::GetTypedTypeId() const {
  // The id is taken from the interface type ZQTypedParameter<T>, not from this class, so each T
  // gets its own id.
  return ZQTypeIdOf<ZQTypedParameter<T>>();
}

// These lines compile the member definitions for each listed type. The last one, zqisstream, has
// no matching extern declaration in the header.
template class ZQTypedParameterImpl<float>;
template class ZQTypedParameterImpl<double>;
template class ZQTypedParameterImpl<int>;
template class ZQTypedParameterImpl<unsigned int>;
template class ZQTypedParameterImpl<bool>;
template class ZQTypedParameterImpl<std::string>;
template class ZQTypedParameterImpl<ZQPlatform::zqisstream>;

}  // namespace ZQSystem
