#pragma once
// ZQBase, the root of every data object, and its generic data: a bag of
// tagged entries kept in insertion order, in a table (ZQBaseImpl) that is
// made on the first store. Typed access (setters, getters and appenders of
// values and arrays, by tag number or by tag name) checks the value type of
// the first entry with the tag and warns on a mismatch.
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "system/base_data.h"
#include "system/function.h"
#include "system/iterator.h"
#include "system/object_cache.h"
#include "system/tag_registry.h"
#include "system/type_id.h"

namespace ZQSystem {

// True for an entry with the held tag.
class ZQEqualTag final : public ZQUnaryFunction<ZQBaseData, bool> {
 public:
  explicit ZQEqualTag(int tag) : tag_(tag) {}
  bool operator()(const ZQBaseData& entry) const override { return entry.GetTag() == tag_; }
  ZQEqualTag* CreateCopy() const override { return new ZQEqualTag(*this); }

 private:
  int tag_;
};

template <class T>
struct ZQIsStdVector : std::false_type {};
template <class T, class A>
struct ZQIsStdVector<std::vector<T, A>> : std::true_type {
  using element_type = T;
};

// Which typed operations a value type has. Value classes of other layers
// (such as the run header) specialise this to add themselves.
template <class T>
struct ZQGenericValueTraits {
 private:
  template <class... U>
  static constexpr bool OneOf = (std::is_same_v<T, U> || ...);
  static constexpr bool VectorValue = [] {
    if constexpr (ZQIsStdVector<T>::value) {
      using E = typename ZQIsStdVector<T>::element_type;
      return std::is_same_v<T, std::vector<E>> &&
             (std::is_same_v<E, char> || std::is_same_v<E, unsigned char> || std::is_same_v<E, short> ||
              std::is_same_v<E, unsigned short> || std::is_same_v<E, int> || std::is_same_v<E, unsigned int> ||
              std::is_same_v<E, float> || std::is_same_v<E, double> || std::is_same_v<E, bool>);
    } else {
      return false;
    }
  }();

 public:
  static constexpr bool kSetByTag = OneOf<bool, int, unsigned int, float, double, std::string>;
  static constexpr bool kSetByName = OneOf<bool, std::string>;
  // char* stands for the byte array (the getter hands out the array pointer).
  static constexpr bool kGetByTag = OneOf<bool, int, unsigned int, float, double, std::string, char*>;
  static constexpr bool kGetByName = OneOf<bool, int, std::string, char*>;
  static constexpr bool kAdd = OneOf<bool, int, float, double, std::string> || VectorValue;
  // Element types of the arrays that can be appended.
  static constexpr bool kArrayElement = OneOf<char, unsigned char, int, unsigned int, bool, float, double>;
};

// The generic-data table of one object. Owns its entries.
class ZQBaseImpl {
 public:
  ZQ_POOLED_OBJECT(ZQBaseImpl)

  ZQBaseImpl() = default;
  ZQBaseImpl(const ZQBaseImpl& other);
  ZQBaseImpl& operator=(const ZQBaseImpl& other);
  virtual ~ZQBaseImpl();
  // Deletes every entry; the table remains.
  virtual void Clear();

  // Appends copies of the other table's entries (the table itself too).
  void AppendData(const ZQBaseImpl& other);
  // Replaces the first entry with the tag by a copy of the argument, or
  // appends a copy.
  bool SetData(const ZQBaseData& entry);
  // Appends a copy of the entry.
  bool AddData(const ZQBaseData& entry);
  // Appends an entry made by the caller and takes it over.
  void AddOwned(ZQBaseData* entry) { entries_.push_back(entry); }
  // Removes and deletes every entry with the tag.
  bool DeleteData(int tag);
  bool HasData(int tag) const { return FindData(tag) != nullptr; }
  // The first entry with the tag, or null.
  ZQBaseData* FindData(int tag) const {
    for (ZQBaseData* e : entries_)
      if (e->GetTag() == tag) return e;
    return nullptr;
  }
  // New iterators (owned by the caller) over the entries with the tag, and
  // over all entries; both read the live table at every step.
  ZQIterBase<ZQBaseData>* GetDataIter(int tag) const;
  ZQIterBase<ZQBaseData>* GetDataIter() const;
  const std::vector<ZQBaseData*>& Entries() const { return entries_; }

  // Whether the entry holds a T; warns "data type mismatch found when using
  // generic data" when it does not.
  template <class T>
  static bool IsType(const ZQBaseData& entry) {
    if (entry.TypeId() == ZQTypeIdOf<T>()) return true;
    ReportTypeMismatch();
    return false;
  }

  // Overwrites the value of the first entry with the tag in place when it
  // holds a T (false and a warning when it holds another type), else appends
  // a new entry.
  template <class T>
  bool SetData(int tag, const T& value) {
    if (ZQBaseData* e = FindData(tag)) {
      if (!IsType<T>(*e)) return false;
      *ValueOf<T>(e) = value;
      return true;
    }
    entries_.push_back(new ZQBaseDataT<T>(tag, value));
    return true;
  }

  // The value of the first entry with the tag when it holds a T, else null
  // (with a warning when the entry holds another type). For char* (the
  // byte array) the address of the stored array pointer.
  template <class T>
  const T* GetData(int tag) const {
    ZQBaseData* e = FindData(tag);
    if (!e || !IsType<T>(*e)) return nullptr;
    if constexpr (std::is_same_v<T, char*>) {
      // A single char* value reports the same id as a byte array.
      auto* bytes = dynamic_cast<ZQBaseDataTPtr<char*>*>(e);
      return bytes ? bytes->ArrayAddress() : nullptr;
    } else
      return ValueOf<T>(e);
  }

  // Byte array: replaces the array of the first entry with the tag when it
  // is a byte array (false and a warning otherwise), else appends an entry.
  bool SetBytes(int tag, const char* src, unsigned count);

 private:
  static void ReportTypeMismatch();

  // The value of an entry known to hold a T. A single int and a single
  // unsigned int share a type id, so either may stand for the other.
  template <class T>
  static T* ValueOf(ZQBaseData* e) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int>) {
      using Other = std::conditional_t<std::is_same_v<T, int>, unsigned int, int>;
      if (typeid(*e) != typeid(ZQBaseDataT<T>))
        if (auto* o = dynamic_cast<ZQBaseDataT<Other>*>(e)) return reinterpret_cast<T*>(&o->Value());
    }
    return &static_cast<ZQBaseDataT<T>*>(e)->Value();
  }

  std::vector<ZQBaseData*> entries_;
};

// The root class of every data object.
class ZQBase {
 public:
  ZQBase() = default;
  ZQBase(const ZQBase& other);
  ZQBase& operator=(const ZQBase& other);
  virtual ~ZQBase();

  // Removes all generic data; subclasses reset their own state as well.
  virtual void Clear();
  // The id of the object's class.
  virtual int TypeId() const = 0;
  // Whether the object is of the class with that id or derives from it.
  // Chains of tests end here, with the id of ZQBase.
  virtual bool IsA(int id) const = 0;
  // A new heap copy of the object, owned by the caller.
  virtual ZQBase* CreateCopy() const = 0;

  // Appends copies of the other object's entries (also of this object's).
  ZQBase& AppendData(const ZQBase& other);
  // Stores a copy of a prepared entry, replacing the first entry with its
  // tag; true.
  bool SetData(const ZQBaseData& entry);
  // Appends a copy of a prepared entry; true.
  bool AddData(const ZQBaseData& entry);
  bool DeleteData(int tag);
  // By name: false without a table (the name is then not resolved).
  bool DeleteData(const char* name);
  bool HasData(int tag) const;
  bool HasData(const char* name) const;
  bool HasAnyData() const;
  // New iterators over the entries with the tag / over all entries.
  ZQIterBase<ZQBaseData>* GetDataIter(int tag) const;
  ZQIterBase<ZQBaseData>* GetDataIter() const;

  // Typed values. Setters replace the first entry with the tag in place when
  // it holds the same type (false and a warning for another type) or append
  // one; getters return the first entry's value, or a fixed default whose
  // address never changes (they never make a table); appenders always append.
  // By-name forms resolve (and so register) the name first.
  template <class T>
  bool SetData(int tag, const T& value) {
    static_assert(ZQGenericValueTraits<T>::kSetByTag, "no typed setter for this value type");
    return Table().SetData<T>(tag, value);
  }
  template <class T>
  bool SetData(const char* name, const T& value) {
    static_assert(ZQGenericValueTraits<T>::kSetByName, "no by-name setter for this value type");
    return Table().SetData<T>(ZQGetTag(name), value);
  }
  // Byte array of count bytes copied from src (no array with a null source
  // or a count of 0).
  bool SetData(int tag, const char* src, unsigned count) { return Table().SetBytes(tag, src, count); }

  template <class T>
  const T* GetData(int tag) const {
    static_assert(ZQGenericValueTraits<T>::kGetByTag, "no typed getter for this value type");
    return GetValue<T>(tag);
  }
  template <class T>
  const T* GetData(const char* name) const {
    static_assert(ZQGenericValueTraits<T>::kGetByName, "no by-name getter for this value type");
    return GetValue<T>(ZQGetTag(name));
  }

  template <class T>
  bool AddData(int tag, const T& value) {
    static_assert(ZQGenericValueTraits<T>::kAdd, "no typed appender for this value type");
    Table().AddOwned(new ZQBaseDataT<T>(tag, value));
    return true;
  }
  template <class T>
  bool AddData(const char* name, const T& value) {
    static_assert(ZQGenericValueTraits<T>::kAdd, "no typed appender for this value type");
    return AddData<T>(ZQGetTag(name), value);
  }
  // Arrays: an entry with its own copy of count elements from src.
  template <class T>
  bool AddData(int tag, const T* src, unsigned count) {
    static_assert(ZQGenericValueTraits<T>::kArrayElement, "no array appender for this element type");
    Table().AddOwned(new ZQBaseDataTPtr<T*>(tag, src, count));
    return true;
  }
  template <class T>
  bool AddData(const char* name, const T* src, unsigned count) {
    return AddData<T>(ZQGetTag(name), src, count);
  }

 private:
  ZQBaseImpl& Table() {
    if (!impl_) impl_ = new ZQBaseImpl;
    return *impl_;
  }
  template <class T>
  const T* GetValue(int tag) const {
    if (impl_)
      if (const T* v = impl_->GetData<T>(tag)) return v;
    return &DefaultValue<T>();
  }
  // The getters' default of each type, made once and never changed.
  template <class T>
  static const T& DefaultValue() {
    static const T value{};
    return value;
  }

  ZQBaseImpl* impl_ = nullptr;
};

}  // namespace ZQSystem
