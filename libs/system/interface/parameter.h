#pragma once
// The abstract command-line parameter and its typed interface.
//
// A parameter keeps every setting as text; the typed lists (values and
// defaults converted to the parameter's value type) are rebuilt from the
// texts only by Load, LoadValue and LoadDefault. The text accessors
// (GetValue, GetDefault, GetValues, GetDefaults) see the texts, the set-tests
// and typed accessors (HasValue, HasDefault, IsSet, Get, GetTypedSettings) see
// the typed lists, so code that sets texts loads before it asks whether a
// parameter is set.
//
// Every operation that returns an iterator returns a new object that the
// caller owns (keep it in a ZQIterHolder). The iterator walks the stored list
// in place: the list must not change while the iterator lives.

#include <string>
#include <utility>

#include "system/iterator.h"

namespace ZQSystem {

// A legal or illegal range as supplied: (low text, high text). The ends are
// interpreted only when a value is tested; "inf" and "-inf" are open ends.
using ZQParameterRange = std::pair<std::string, std::string>;

class ZQParameter {
 public:
  ZQParameter() = default;
  ZQParameter(const ZQParameter&) = default;
  ZQParameter& operator=(const ZQParameter&) = default;

  // HasDefault(i) or HasValue(i), HasDefault asked first.
  virtual bool IsSet(unsigned i) const;

  // Name and aliases are single words: a text that splits (at blanks, tabs
  // and line feeds) into anything but exactly one word is refused with false
  // and the old state kept; blanks around the word disappear.
  virtual bool SetName(const std::string& text) = 0;
  virtual bool SetBrief(const std::string& text) = 0;
  virtual bool SetValue(const std::string& text) = 0;
  virtual bool SetDefault(const std::string& text) = 0;
  virtual bool AddValue(const std::string& text) = 0;
  virtual bool AddDefault(const std::string& text) = 0;
  virtual bool SetRequired(bool required) = 0;
  virtual bool SetKeyless(unsigned keyless) = 0;
  virtual bool SetVisibility(int visibility) = 0;
  virtual bool SetOrder(int order) = 0;
  virtual bool AddDetailLine(const std::string& line) = 0;
  virtual bool AddAlias(const std::string& text) = 0;
  virtual bool AddLegalValue(const std::string& text) = 0;
  virtual bool AddIllegalValue(const std::string& text) = 0;
  virtual bool AddLegalRange(const std::string& low, const std::string& high) = 0;
  virtual bool AddIllegalRange(const std::string& low, const std::string& high) = 0;
  virtual bool SetElement(const std::string& text) = 0;
  virtual bool SetCommand(const std::string& text) = 0;
  virtual bool SetList(bool list) = 0;
  virtual bool ClearValues() = 0;
  virtual bool ClearDefaults() = 0;

  virtual std::string GetName() const = 0;
  virtual std::string GetBrief() const = 0;
  // The i-th value (default) text; the empty text when i is out of range.
  virtual std::string GetValue(unsigned i) const = 0;
  virtual std::string GetDefault(unsigned i) const = 0;
  virtual ZQIterBase<const std::string>* GetValues() const = 0;
  virtual ZQIterBase<const std::string>* GetDefaults() const = 0;
  // i is below the number of typed values (defaults).
  virtual bool HasValue(unsigned i) const = 0;
  virtual bool HasDefault(unsigned i) const = 0;
  virtual bool IsRequired() const = 0;
  virtual unsigned GetKeyless() const = 0;
  virtual int GetVisibility() const = 0;
  virtual int GetOrder() const = 0;
  virtual ZQIterBase<const std::string>* GetDetailLines() const = 0;
  virtual ZQIterBase<const std::string>* GetAliases() const = 0;
  virtual ZQIterBase<const std::string>* GetLegalValues() const = 0;
  virtual ZQIterBase<const std::string>* GetIllegalValues() const = 0;
  virtual ZQIterBase<const ZQParameterRange>* GetLegalRanges() const = 0;
  virtual ZQIterBase<const ZQParameterRange>* GetIllegalRanges() const = 0;
  virtual std::string GetElement() const = 0;
  virtual std::string GetCommand() const = 0;
  virtual bool IsList() const = 0;

  // LoadValue, and only when that succeeds LoadDefault; true when both do.
  virtual bool Load();
  virtual bool LoadValue() = 0;
  virtual bool LoadDefault() = 0;
  // The text converts and its value is legal.
  virtual bool IsLegal(const std::string& text) const = 0;
  // The text converts and equals one of the current typed settings.
  virtual bool HasSetting(const std::string& text) const = 0;
  // Registered type id of ZQTypedParameter<T> for the value type T.
  virtual int GetTypedTypeId() const = 0;
  // "float", "double", "int", "unsigned_int", "bool", "string", "file" or
  // "param_file".
  virtual std::string GetTypeName() const = 0;

  // Binary form of the typed lists. WriteBinary writes nothing and returns 0
  // when the buffer's length is below BinarySize; ReadBinary never reads past
  // the given length and returns the number of bytes consumed.
  virtual int WriteBinary(unsigned char* buffer, unsigned length) const = 0;
  virtual int ReadBinary(const unsigned char* buffer, unsigned length) = 0;
  virtual int BinarySize() const = 0;

  // A new object of the same final class with a copy of every setting.
  virtual ZQParameter* Clone() const = 0;
  virtual ~ZQParameter();
};

template <class T>
class ZQTypedParameter : public ZQParameter {
 public:
  virtual bool AddTypedValue(const T& value) = 0;
  virtual bool AddTypedDefault(const T& value) = 0;
  virtual bool SetTypedValue(const T& value) = 0;
  virtual bool SetTypedDefault(const T& value) = 0;
  // When HasValue(i) (HasDefault(i)): out := the i-th typed value (default).
  virtual bool GetTypedValue(T& out, unsigned i) const = 0;
  virtual bool GetTypedDefault(T& out, unsigned i) const = 0;
  virtual ZQIterBase<const T>* GetTypedValues() const = 0;
  virtual ZQIterBase<const T>* GetTypedDefaults() const = 0;

  // The i-th typed value, else the i-th typed default; false with out
  // untouched when neither list reaches index i.
  virtual bool Get(T& out, unsigned i) const {
    if (GetTypedValue(out, i)) return true;
    return GetTypedDefault(out, i);
  }

  // The typed values when there is one, else the typed defaults (possibly an
  // iterator that stands on no element).
  virtual ZQIterBase<const T>* GetTypedSettings() const {
    ZQIterBase<const T>* values = GetTypedValues();
    if (values != nullptr && values->IsValid()) return values;
    delete values;
    return GetTypedDefaults();
  }
};

// Type ids of ZQTypedParameter<bool> and ZQTypedParameter<std::string>, made
// once: what the typed getters of an interface compare with a parameter's
// GetTypedTypeId before they read a bool or a string.
int ZQTypedParameterBoolTypeIdOnce();
int ZQTypedParameterStringTypeIdOnce();

}  // namespace ZQSystem
