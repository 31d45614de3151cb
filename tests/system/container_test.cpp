/*
 * Tests check the release constants and the header container: its text and number items, its type
 * identity and copying, dates set directly or from a clock callback, and a history of earlier
 * headers kept as numbered entries beside a count. Named builds a header with only a program name,
 * and Walk collects the program names the history iterator yields.
 */
#include "system/container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/interface/message_capture.h"
#include "system/type_id.h"
#include "system/version.h"

using ZQSystem::ZQContainer;
using ZQSystem::ZQHeader;

namespace {

TEST(VersionTest, Constants) {
  EXPECT_EQ(ZQSystem::ZQGetReleaseDate(), 20100330);
  EXPECT_EQ(ZQSystem::ZQGetBuildNumber(), 0);
  EXPECT_STREQ(ZQSystem::ZQGetRelease(), "1.7.2");
  EXPECT_STREQ(ZQSystem::ZQGetVersion(), "1.7.2");
  EXPECT_STREQ(ZQSystem::ZQGetDebugRelease(), "1.7.2 debug");
  EXPECT_STREQ(ZQSystem::ZQGetPlatform(), "microsoft-win32-msvc9-MT-x86");
  EXPECT_STREQ(ZQSystem::ZQGetBasePlatform(), "microsoft-win32-x86");
  EXPECT_STREQ(ZQSystem::ZQGetBuildKind(), "msvc static MT");
}

TEST(HeaderTest, ItemsAndTypes) {
  ZQHeader h;
  EXPECT_FALSE(h.HasAnyData());
  EXPECT_EQ(h.GetProgram(), "");
  EXPECT_EQ(h.GetZQVersion(), 0);
  EXPECT_TRUE(h.SetProgram("prog"));
  EXPECT_TRUE(h.HasAnyData());
  h.SetVersion("2.0");
  h.SetCommandLine("-in x");
  h.SetComment("note");
  h.SetZQRelease(ZQSystem::ZQGetVersion());
  h.SetZQVersion(ZQSystem::ZQGetReleaseDate());
  h.SetPlatform("p");
  EXPECT_EQ(h.GetProgram(), "prog");
  EXPECT_EQ(h.GetVersion(), "2.0");
  EXPECT_EQ(h.GetCommandLine(), "-in x");
  EXPECT_EQ(h.GetComment(), "note");
  EXPECT_EQ(h.GetZQRelease(), "1.7.2");
  EXPECT_EQ(h.GetPlatform(), "p");
  // The numeric version is kept as an int entry named zq_version, which the generic getter can
  // read.
  EXPECT_EQ(*h.GetData<int>("zq_version"), 20100330);

  const int container = ZQSystem::ZQTypeIdOf<ZQContainer>();
  EXPECT_EQ(h.TypeId(), container);
  EXPECT_TRUE(h.IsA(container));
  EXPECT_TRUE(h.IsA(ZQSystem::ZQTypeIdOf<ZQSystem::ZQBase>()));
  std::unique_ptr<ZQSystem::ZQBase> copy(h.CreateCopy());
  EXPECT_EQ(copy->TypeId(), container);
  EXPECT_EQ(ZQHeader(*copy).GetComment(), "note");
  // The copy reports the container's type id but is not a ZQHeader, yet a ZQHeader built from it
  // reads the same items.
  EXPECT_EQ(dynamic_cast<ZQHeader*>(copy.get()), nullptr);
}

TEST(HeaderTest, Dates) {
  ZQHeader h;
  h.SetDate(2, 3, 2024);
  int d, m, y, hh, mm, ss;
  h.GetDate(d, m, y, hh, mm, ss);
  // SetDate leaves hour, minute and second at 0.
  EXPECT_EQ(std::vector<int>({d, m, y, hh, mm, ss}), std::vector<int>({2, 3, 2024, 0, 0, 0}));

  auto midnight = [](ZQPlatform::ZQCalendarTime& t) {
    t = {};
    t.day = 31;
    t.month = 11;
    t.year = 126;
    return true;
  };
  h.SetDateNow(midnight);
  h.GetDate(d, m, y, hh, mm, ss);
  // The callback's month 11 reads back as 12 and its year 126 as 126 plus 1900, while the zeroed
  // hour, minute and second each read back as 1.
  EXPECT_EQ(std::vector<int>({d, m, y, hh, mm, ss}), std::vector<int>({31, 12, 2026, 1, 1, 1}));

  // The real clock gives a plausible local time.
  h.SetDateNow();
  h.GetDate(d, m, y, hh, mm, ss);
  EXPECT_GE(y, 2000);
  // Hours and minutes are expected in ranges starting at 1, matching the offset seen above.
  EXPECT_TRUE(m >= 1 && m <= 12 && hh >= 1 && hh <= 24 && mm >= 1 && mm <= 60);
  int d3, m3, y3;
  h.GetDate(d3, m3, y3);
  EXPECT_EQ(d3, d);
}

ZQHeader Named(const std::string& program) {
  ZQHeader h;
  h.SetProgram(program);
  return h;
}

std::vector<std::string> Walk(const ZQHeader& h) {
  std::vector<std::string> programs;
  ZQSystem::ZQIterHolder<ZQHeader> it(h.GetHistory());
  for (; it.IsValid(); ++it) programs.push_back(it->GetProgram());
  return programs;
}

TEST(HeaderTest, History) {
  ZQHeader h;
  EXPECT_TRUE(Walk(h).empty());
  h.SetData<ZQHeader>("0", Named("A"));
  h.SetData<ZQHeader>("1", Named("B"));
  h.SetData<int>(ZQSystem::ZQGetTag("history"), 2);
  // The walk starts with the newest entry, the one at the last index, and then goes up from entry
  // 0; with two entries that is 1 then 0.
  EXPECT_EQ(Walk(h), (std::vector<std::string>{"B", "A"}));

  ZQHeader parent = h;
  parent.SetProgram("P");
  ZQHeader child;
  child.AddHistory(parent);
  // The parent's two entries are copied first, and the parent itself becomes the third.
  EXPECT_EQ(child.GetHistoryCount(), 3);
  EXPECT_EQ(child.GetData<ZQHeader>("0")->GetProgram(), "B");
  EXPECT_EQ(child.GetData<ZQHeader>("1")->GetProgram(), "A");
  const ZQHeader& p = *child.GetData<ZQHeader>("2");
  EXPECT_EQ(p.GetProgram(), "P");
  EXPECT_FALSE(p.HasData("0"));
  EXPECT_FALSE(p.HasData("1"));
  EXPECT_EQ(p.GetHistoryCount(), 2);  // the count item stays

  // One level more: the earlier entries keep their numbers.
  ZQHeader grandchild;
  grandchild.AddHistory(child);
  // The newest entry is child, whose program was never set, followed by entries 0, 1 and 2 in
  // order.
  EXPECT_EQ(Walk(grandchild), (std::vector<std::string>{"", "B", "A", "P"}));

  // An empty parent still counts as one entry.
  ZQHeader first;
  first.AddHistory(ZQHeader());
  EXPECT_EQ(first.GetHistoryCount(), 1);
  EXPECT_EQ(Walk(first).size(), 1u);
}

TEST(HeaderTest, HistoryCountsBeyondTheEntries) {
  // A count far above what the header holds walks only as far as its data.
  ZQHeader h;
  h.SetData<ZQHeader>("0", Named("A"));
  h.SetData<int>(ZQSystem::ZQGetTag("history"), 2000000000);
  // The newest index holds nothing and reads as an empty header, and entry 0 follows it.
  EXPECT_EQ(Walk(h), (std::vector<std::string>{"", "A"}));
  ZQHeader child;
  child.AddHistory(h);
  // Copying into child also stops where the data end, giving a count of 3 instead of one above two
  // billion.
  EXPECT_EQ(child.GetHistoryCount(), 3);

  // An entry of another type reads as an empty header, with the warning.
  MessageCapture capture;
  ZQHeader odd;
  odd.SetData<std::string>("0", "text");
  odd.SetData<int>(ZQSystem::ZQGetTag("history"), 1);
  EXPECT_EQ(Walk(odd), (std::vector<std::string>{""}));
  EXPECT_EQ(capture.Take(), "Warning: data type mismatch found when using generic data\n");
}

}  // namespace
