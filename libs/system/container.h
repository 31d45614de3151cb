#pragma once
// ZQContainer, the plain holder of generic data, and ZQHeader, the run
// header that records how a file was made: program, version, command line,
// interface settings, comment, date and time, toolkit release and platform,
// and the headers of the inputs it was made from (its history, earlier
// headers held as generic data under "0", "1", ...). A header has no fields
// of its own; it answers the type id of ZQContainer, and its copy is a
// ZQContainer.
//
// The members that take a command-line interface are defined with the
// interface library (vk_interface); callers of them link it.

#include <string>

#include "platform/clock.h"
#include "system/base.h"
#include "system/iterator.h"
#include "system/object_value_traits.h"

namespace ZQSystem {

class ZQInterface;

class ZQContainer : public ZQBase {
 public:
  ZQContainer() = default;
  // Copies the other object's generic data.
  explicit ZQContainer(const ZQBase& other) : ZQBase(other) {}
  ZQContainer(const ZQContainer& other) = default;
  ZQContainer& operator=(const ZQContainer& other) = default;
  ~ZQContainer() override = default;

  int TypeId() const override;
  bool IsA(int id) const override;
  ZQContainer* CreateCopy() const override { return new ZQContainer(*this); }
};

class ZQHeader : public ZQContainer {
 public:
  ZQHeader() = default;
  explicit ZQHeader(const ZQBase& other) : ZQContainer(other) {}
  ZQHeader(const ZQHeader& other) = default;
  ZQHeader& operator=(const ZQHeader& other) = default;
  // A header of the running program: program, version, the arguments after
  // argv[0] joined by blanks, the interface settings, the comment, the
  // current local date and time, the toolkit's release, release date and
  // platform, and the parent (when given) as history.
  ZQHeader(int argc, char** argv, const char* program, const char* version, const char* comment,
           const ZQInterface& itf, const ZQHeader* parent);

  bool SetProgram(const std::string& text);
  std::string GetProgram() const;
  bool SetVersion(const std::string& text);
  std::string GetVersion() const;
  bool SetCommandLine(const std::string& text);
  std::string GetCommandLine() const;
  bool SetComment(const std::string& text);
  std::string GetComment() const;
  bool SetZQRelease(const std::string& text);
  std::string GetZQRelease() const;
  bool SetPlatform(const std::string& text);
  std::string GetPlatform() const;
  // The interface's current settings as text, under "itf".
  void SetInterface(const ZQInterface& itf);
  std::string GetInterface() const;
  bool SetZQVersion(int version);
  int GetZQVersion() const;

  void SetDate(int day, int month, int year, int hour, int minutes, int seconds);
  // Hour, minutes and seconds 0.
  void SetDate(int day, int month, int year);
  // The date and time that the clock gives in local time; hour, minutes
  // and seconds are stored one more than the clock reading (1-24, 1-60,
  // 1-61), month 1-12 and the year with four digits.
  using Clock = bool (*)(ZQPlatform::ZQCalendarTime&);
  void SetDateNow(Clock clock = ZQPlatform::ZQGetLocalCalendarTime);
  void GetDate(int& day, int& month, int& year) const;
  void GetDate(int& day, int& month, int& year, int& hour, int& minutes, int& seconds) const;

  // A new iterator (owned by the caller) over copies of the history
  // entries, from the highest number down. Only as many numbers are walked
  // as the header holds generic-data entries.
  ZQIterBase<ZQHeader>* GetHistory() const;
  // Appends the parent's history (its highest number first) and then the
  // parent without its numbered entries.
  void AddHistory(const ZQHeader& parent);
  // The "history" count, 0 when absent.
  int GetHistoryCount() const;
};

// The fifteen item names in their fixed order.
const char* const* ZQHeaderTagNames();
inline constexpr unsigned ZQHeaderTagCount = 15;

}  // namespace ZQSystem

// Containers and headers are held as generic data of other objects (a
// header's history, object items of the binary format).
template <>
struct ZQSystem::ZQGenericValueTraits<ZQSystem::ZQContainer> : ZQSystem::ZQObjectValueTraits {};
template <>
struct ZQSystem::ZQGenericValueTraits<ZQSystem::ZQHeader> : ZQSystem::ZQObjectValueTraits {};
