/*
 * Keeps an object's generic data as a vector of owned, heap-allocated entries identified by
 * integer tags. ZQBaseImpl owns and deep-copies those entries. ZQBase holds a pointer to one
 * table, which may be null; copy, append and assignment all go through the table's own
 * deep-copying operations. SetData replaces the first entry with a matching tag, while AddData
 * always appends, so one tag can hold several entries. Iterators are returned as new objects that
 * the caller owns.
 */
#include "system/base.h"

#include "system/error_handler.h"

namespace ZQSystem {

// ---- ZQBaseImpl ----

ZQBaseImpl::ZQBaseImpl(const ZQBaseImpl& other) {
  // Every entry is cloned with CreateCopy, so two tables never share an entry object.
  entries_.reserve(other.entries_.size());
  for (const ZQBaseData* e : other.entries_) entries_.push_back(e->CreateCopy());
}

ZQBaseImpl& ZQBaseImpl::operator=(const ZQBaseImpl& other) {
  // Without this check, Clear would delete the source's own entries before they are copied.
  if (this == &other) return *this;
  Clear();
  entries_.reserve(other.entries_.size());
  for (const ZQBaseData* e : other.entries_) entries_.push_back(e->CreateCopy());
  return *this;
}

ZQBaseImpl::~ZQBaseImpl() {
  for (ZQBaseData* e : entries_) delete e;
}

void ZQBaseImpl::Clear() {
  for (ZQBaseData* e : entries_) delete e;
  entries_.clear();
}

void ZQBaseImpl::AppendData(const ZQBaseImpl& other) {
  // n is taken before any copying starts, so only the original entries are repeated; for example,
  // 3 entries become 6.
  const std::size_t n = other.entries_.size();
  if (this == &other) {
    // Copy first: the vector grows while it is read.
    std::vector<ZQBaseData*> copies;
    copies.reserve(n);
    for (std::size_t i = 0; i < n; ++i) copies.push_back(entries_[i]->CreateCopy());
    entries_.insert(entries_.end(), copies.begin(), copies.end());
    return;
  }
  entries_.reserve(entries_.size() + n);
  for (const ZQBaseData* e : other.entries_) entries_.push_back(e->CreateCopy());
}

bool ZQBaseImpl::SetData(const ZQBaseData& entry) {
  const int tag = entry.GetTag();
  for (ZQBaseData*& e : entries_) {
    if (e->GetTag() == tag) {
      // The copy is made before the old entry is deleted, because the entry passed in may be that
      // same object. The slot is reused, so the entry keeps its place in the order. Only the first
      // entry with the tag is replaced.
      ZQBaseData* copy = entry.CreateCopy();
      delete e;
      e = copy;
      return true;
    }
  }
  // An unknown tag adds the new entry at the end.
  entries_.push_back(entry.CreateCopy());
  return true;
}

bool ZQBaseImpl::AddData(const ZQBaseData& entry) {
  // Never checks for the tag, so repeated calls leave several entries under one tag.
  entries_.push_back(entry.CreateCopy());
  return true;
}

bool ZQBaseImpl::DeleteData(int tag) {
  // One pass that keeps the order of the remaining entries.
  auto out = entries_.begin();
  bool removed = false;
  for (ZQBaseData* e : entries_) {
    if (e->GetTag() == tag) {
      delete e;
      removed = true;
    } else {
      *out++ = e;
    }
  }
  // Removes every entry with the tag, not just the first; the result says whether any entry was
  // removed.
  entries_.erase(out, entries_.end());
  return removed;
}

ZQIterBase<ZQBaseData>* ZQBaseImpl::GetDataIter(int tag) const {
  // The iterator receives the address of the entry vector, not a copy of it.
  return new ZQPredVectorPtrIter<ZQEqualTag>(ZQEqualTag(tag), &entries_);
}

ZQIterBase<ZQBaseData>* ZQBaseImpl::GetDataIter() const { return new ZQVectorPtrIter<ZQBaseData>(&entries_); }

bool ZQBaseImpl::SetBytes(int tag, const char* src, unsigned count) {
  if (ZQBaseData* e = FindData(tag)) {
    // An entry under this tag that holds another type refuses the bytes and is left unchanged.
    if (!IsType<char*>(*e)) return false;
    // A single char* value reports the same id as a byte array.
    auto* bytes = dynamic_cast<ZQBaseDataTPtr<char*>*>(e);
    if (!bytes) return false;
    bytes->Replace(src, count);
    return true;
  }
  // A tag with no entry gets a new byte-array entry, which is appended at the end.
  entries_.push_back(new ZQBaseDataTPtr<char*>(tag, src, count));
  return true;
}

void ZQBaseImpl::ReportTypeMismatch() {
  ZQGlobalErrorHandler.Warning("data type mismatch found when using generic data");
}

// ---- ZQBase ----

ZQBase::ZQBase(const ZQBase& other) : impl_(other.impl_ ? new ZQBaseImpl(*other.impl_) : nullptr) {}

ZQBase& ZQBase::operator=(const ZQBase& other) {
  if (this == &other) return *this;
  // A null table means "no data". Assigning an empty object clears this object's table but keeps
  // it, rather than deleting it.
  if (other.impl_) {
    if (impl_)
      *impl_ = *other.impl_;
    else
      impl_ = new ZQBaseImpl(*other.impl_);
  } else if (impl_) {
    impl_->Clear();
  }
  return *this;
}

ZQBase::~ZQBase() { delete impl_; }

void ZQBase::Clear() {
  if (impl_) impl_->Clear();
}

bool ZQBase::IsA(int id) const { return id == ZQTypeIdOf<ZQBase>(); }

ZQBase& ZQBase::AppendData(const ZQBase& other) {
  // Appending an object that has no table changes nothing.
  if (!other.impl_) return *this;
  if (impl_)
    impl_->AppendData(*other.impl_);
  else
    impl_ = new ZQBaseImpl(*other.impl_);
  return *this;
}

// Writes go through Table(); reads and deletes below test impl_ first and report false or empty
// when there is no table.
bool ZQBase::SetData(const ZQBaseData& entry) { return Table().SetData(entry); }

bool ZQBase::AddData(const ZQBaseData& entry) { return Table().AddData(entry); }

bool ZQBase::DeleteData(int tag) { return impl_ && impl_->DeleteData(tag); }

bool ZQBase::DeleteData(const char* name) { return impl_ && impl_->DeleteData(ZQGetTag(name)); }

bool ZQBase::HasData(int tag) const { return impl_ && impl_->HasData(tag); }

bool ZQBase::HasData(const char* name) const { return impl_ && impl_->HasData(ZQGetTag(name)); }

bool ZQBase::HasAnyData() const { return impl_ && !impl_->Entries().empty(); }

ZQIterBase<ZQBaseData>* ZQBase::GetDataIter(int tag) const {
  // Even without a table, the caller gets an owned iterator to delete, so callers need no null
  // check.
  if (!impl_) return new ZQEmptyIter<ZQBaseData>;
  return impl_->GetDataIter(tag);
}

ZQIterBase<ZQBaseData>* ZQBase::GetDataIter() const {
  if (!impl_) return new ZQEmptyIter<ZQBaseData>;
  return impl_->GetDataIter();
}

}  // namespace ZQSystem
