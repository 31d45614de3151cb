/*
 * Implements ZQHeader's typed accessors on top of its generic data: each field is a named item,
 * text fields stored as std::string under their name and numbers as int under the tag ZQGetTag
 * gives for the name. The history is a set of ZQHeader items numbered "0", "1", ... with an int
 * "history" item one past the highest number. GetHistory copies them out from the highest number
 * down, and AddHistory appends a parent's history followed by the parent itself. Every loop driven
 * by a stored count first passes it through BoundedCount.
 */
#include "system/container.h"

#include <algorithm>
#include <vector>

#include "platform/string_utils.h"
#include "system/error_handler.h"
#include "system/type_id.h"
#include "system/version.h"

namespace ZQSystem {

namespace {

const char* const kTagNames[ZQHeaderTagCount] = {"day",     "month",       "year", "hour",    "minutes",
                                                  "seconds", "program",     "commandline", "itf",  "comment",
                                                  "history", "zq_release", "zq_version",  "platform", "version"};

std::string TextItem(const ZQBase& object, const char* name) { return *object.GetData<std::string>(name); }

int IntItem(const ZQBase& object, const char* name) { return *object.GetData<int>(name); }

bool SetIntItem(ZQBase& object, const char* name, int value) { return object.SetData<int>(ZQGetTag(name), value); }

// Walks the whole data iterator, so this takes time in proportion to the number of items.
unsigned EntryCount(const ZQBase& object) {
  unsigned n = 0;
  ZQIterHolder<ZQBaseData> it(object.GetDataIter());
  for (; it.IsValid(); ++it) ++n;
  return n;
}

// How many numbered entries a count item may name: never more than the
// object holds entries, so a count read from a file cannot ask for more
// copies than there is data.
int BoundedCount(const ZQBase& object, int count) {
  // An absent, zero or negative count gives no entries; otherwise the smaller wins, e.g. a count
  // of 5 on an object with 3 entries gives 3.
  if (count <= 0) return 0;
  return static_cast<int>(std::min<unsigned>(static_cast<unsigned>(count), EntryCount(object)));
}

}  // namespace

const char* const* ZQHeaderTagNames() { return kTagNames; }

int ZQContainer::TypeId() const { return ZQTypeIdOf<ZQContainer>(); }

bool ZQContainer::IsA(int id) const { return id == ZQTypeIdOf<ZQContainer>() || ZQBase::IsA(id); }

bool ZQHeader::SetProgram(const std::string& text) { return SetData<std::string>("program", text); }
std::string ZQHeader::GetProgram() const { return TextItem(*this, "program"); }
bool ZQHeader::SetVersion(const std::string& text) { return SetData<std::string>("version", text); }
std::string ZQHeader::GetVersion() const { return TextItem(*this, "version"); }
bool ZQHeader::SetCommandLine(const std::string& text) { return SetData<std::string>("commandline", text); }
std::string ZQHeader::GetCommandLine() const { return TextItem(*this, "commandline"); }
bool ZQHeader::SetComment(const std::string& text) { return SetData<std::string>("comment", text); }
std::string ZQHeader::GetComment() const { return TextItem(*this, "comment"); }
bool ZQHeader::SetZQRelease(const std::string& text) { return SetData<std::string>("zq_release", text); }
std::string ZQHeader::GetZQRelease() const { return TextItem(*this, "zq_release"); }
bool ZQHeader::SetPlatform(const std::string& text) { return SetData<std::string>("platform", text); }
std::string ZQHeader::GetPlatform() const { return TextItem(*this, "platform"); }
std::string ZQHeader::GetInterface() const { return TextItem(*this, "itf"); }
bool ZQHeader::SetZQVersion(int version) { return SetIntItem(*this, "zq_version", version); }
int ZQHeader::GetZQVersion() const { return IntItem(*this, "zq_version"); }

void ZQHeader::SetDate(int day, int month, int year, int hour, int minutes, int seconds) {
  SetIntItem(*this, "day", day);
  SetIntItem(*this, "month", month);
  SetIntItem(*this, "year", year);
  SetIntItem(*this, "hour", hour);
  SetIntItem(*this, "minutes", minutes);
  SetIntItem(*this, "seconds", seconds);
}

void ZQHeader::SetDate(int day, int month, int year) { SetDate(day, month, year, 0, 0, 0); }

void ZQHeader::SetDateNow(Clock clock) {
  ZQPlatform::ZQCalendarTime now;
  if (clock) clock(now);
  // The calendar fields are zero-based for the month and count years from 1900, so month 0 is
  // stored as 1 and 1900 is added to the year field; the clock's return value is not looked at.
  SetDate(now.day, now.month + 1, now.year + 1900, now.hour + 1, now.minutes + 1, now.seconds + 1);
}

void ZQHeader::GetDate(int& day, int& month, int& year) const {
  day = IntItem(*this, "day");
  month = IntItem(*this, "month");
  year = IntItem(*this, "year");
}

void ZQHeader::GetDate(int& day, int& month, int& year, int& hour, int& minutes, int& seconds) const {
  GetDate(day, month, year);
  hour = IntItem(*this, "hour");
  minutes = IntItem(*this, "minutes");
  seconds = IntItem(*this, "seconds");
}

int ZQHeader::GetHistoryCount() const { return IntItem(*this, "history"); }

ZQIterBase<ZQHeader>* ZQHeader::GetHistory() const {
  std::vector<ZQHeader> entries;
  // Numbers below the bounded count are read highest first and copied into the cache, so the
  // iterator does not depend on the header afterwards.
  for (int m = BoundedCount(*this, GetHistoryCount()) - 1; m >= 0; --m)
    entries.push_back(*GetData<ZQHeader>(ZQPlatform::ZQIntToString(m, 10).c_str()));
  return new ZQCacheIter<ZQHeader>(std::move(entries));
}

void ZQHeader::AddHistory(const ZQHeader& parent) {
  // New entries are numbered on from the current count; a negative count starts them at 0.
  int a = std::max(0, GetHistoryCount());
  {
    // The parent's own history is copied in GetHistory's order and renumbered upward: with a count
    // of 2 here and 3 in the parent, the parent's entries 2, 1, 0 become 2, 3, 4.
    ZQIterHolder<ZQHeader> walk(parent.GetHistory());
    for (; walk.IsValid(); ++walk) SetData<ZQHeader>(ZQPlatform::ZQIntToString(a++, 10).c_str(), *walk);
  }
  // The copy loses its numbered entries so that they are not stored a second time inside it; its
  // "history" item stays.
  ZQHeader stripped(parent);
  for (int i = 0, n = BoundedCount(parent, parent.GetHistoryCount()); i < n; ++i)
    stripped.DeleteData(ZQPlatform::ZQIntToString(i, 10).c_str());
  // In the example above the stripped parent becomes entry 5, and the count below becomes 6.
  SetData<ZQHeader>(ZQPlatform::ZQIntToString(a++, 10).c_str(), stripped);
  SetIntItem(*this, "history", a);
}

}  // namespace ZQSystem
