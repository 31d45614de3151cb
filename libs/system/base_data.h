#pragma once
// Generic-data entries: an integer tag and a value. ZQBaseData is the entry
// interface; ZQBaseDataT<T> holds one value of type T and ZQBaseDataTPtr<T*>
// an owned array of T. Every entry reports the type id of its value type,
// so typed access can be checked at run time.
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "system/object_cache.h"
#include "system/type_id.h"

namespace ZQSystem {

class ZQBaseData {
 public:
  explicit ZQBaseData(int tag) : tag_(tag) {}
  virtual ~ZQBaseData() = default;
  // The type id of the value type the entry holds.
  virtual int TypeId() const = 0;
  // 1 for a single value (a vector too), the element count for an array.
  virtual unsigned Size() const = 0;
  // A new heap entry with the same tag and an equal, independent value.
  virtual ZQBaseData* CreateCopy() const = 0;

  int GetTag() const { return tag_; }

 protected:
  ZQBaseData(const ZQBaseData&) = default;
  ZQBaseData& operator=(const ZQBaseData&) = default;

 private:
  int tag_;
};

// An entry holding one value. A pointer value is stored as a bare pointer:
// what it points to is neither copied nor released. Entries holding an int
// take their storage from the object cache, the others from the heap.
template <class T>
class ZQBaseDataT final : public ZQBaseData {
 public:
  ZQBaseDataT(int tag, const T& value) : ZQBaseData(tag), value_(value) {}

  static void* operator new(std::size_t size) {
    if constexpr (std::is_same_v<T, int>)
      return ZQPoolNew<sizeof(ZQBaseDataT)>(size);
    else
      return ::operator new(size);
  }
  static void operator delete(void* p, std::size_t size) noexcept {
    if constexpr (std::is_same_v<T, int>)
      ZQPoolDelete<sizeof(ZQBaseDataT)>(p, size);
    else
      ::operator delete(p);
  }

  int TypeId() const override { return ZQTypeIdOf<T>(); }
  unsigned Size() const override { return 1; }
  ZQBaseDataT* CreateCopy() const override { return new ZQBaseDataT(*this); }

  const T& GetValue() const { return value_; }
  T& Value() { return value_; }

 private:
  ZQBaseDataT(const ZQBaseDataT&) = default;
  T value_;
};

// An entry holding an owned array of T (no array when the count is 0).
template <class P>
class ZQBaseDataTPtr;

template <class T>
class ZQBaseDataTPtr<T*> final : public ZQBaseData {
 public:
  ZQ_POOLED_OBJECT(ZQBaseDataTPtr)

  // Room for count elements, copied from src when it is not null (else the
  // elements are value-initialised).
  ZQBaseDataTPtr(int tag, const T* src, unsigned count) : ZQBaseData(tag) { Assign(src, count); }
  ~ZQBaseDataTPtr() override { delete[] data_; }
  ZQBaseDataTPtr& operator=(const ZQBaseDataTPtr&) = delete;

  int TypeId() const override { return ZQTypeIdOf<T*>(); }
  unsigned Size() const override { return count_; }
  ZQBaseDataTPtr* CreateCopy() const override { return new ZQBaseDataTPtr(GetTag(), data_, count_); }

  const T* GetArray() const { return data_; }
  // The stored array pointer (what the byte-array getter hands out).
  T* const* ArrayAddress() const { return &data_; }

  // Replaces the array: with a source and a count, a copy of count elements;
  // otherwise no array and count 0.
  void Replace(const T* src, unsigned count) {
    delete[] data_;
    data_ = nullptr;
    count_ = 0;
    if (src && count) Assign(src, count);
  }

 private:
  void Assign(const T* src, unsigned count) {
    if (count == 0) return;
    data_ = new T[count]();
    if (src) std::copy(src, src + count, data_);
    count_ = count;
  }

  T* data_ = nullptr;
  unsigned count_ = 0;
};

}  // namespace ZQSystem
