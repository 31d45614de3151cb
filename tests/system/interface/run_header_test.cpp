/*
 * Checks the run header, which records the program's name, version and comment, its command line
 * without the program name, the interface settings as ZQWriteInterfaceSettings writes them, the
 * date and time of the run, and an earlier header kept as history. The first test also fixes the
 * order of the header's data items. The second shows that an empty argument list only warns and
 * leaves an empty command line.
 */
#include <gtest/gtest.h>

#include <string>

#include "system/container.h"
#include "system/interface/interface_test_support.h"
#include "system/interface/message_capture.h"
#include "system/interface/parameter_text.h"

using ZQSystem::ZQHeader;

namespace {

const char kDefinition[] =
    "!CATEGORY Options\n"
    "  !PARAMETER -in\n"
    "    !TYPE string\n"
    "    !DEFAULT a.smi\n"
    "  !END\n"
    "!END\n";

TEST(RunHeaderTest, FromTheCommandLine) {
  auto itf = Configured(kDefinition);
  char prog[] = "prog", a[] = "a", b[] = "b";
  char* argv[] = {prog, a, b};
  ZQHeader parent;
  parent.SetProgram("earlier");
  // argc counts the program name, which is left out of "a b". The parent header becomes item 0 and
  // is counted once in the history.
  const ZQHeader h(3, argv, "tool", "0.9", "made here", *itf, &parent);
  EXPECT_EQ(h.GetProgram(), "tool");
  EXPECT_EQ(h.GetVersion(), "0.9");
  EXPECT_EQ(h.GetCommandLine(), "a b");
  EXPECT_EQ(h.GetComment(), "made here");
  EXPECT_EQ(h.GetZQRelease(), "1.7.2");
  EXPECT_EQ(h.GetZQVersion(), 20100330);
  EXPECT_EQ(h.GetPlatform(), "microsoft-win32-msvc9-MT-x86");
  ZQPlatform::zqosstream settings;
  ZQSystem::ZQWriteInterfaceSettings(*itf, settings, true);
  EXPECT_EQ(h.GetInterface(), settings.GetString());
  EXPECT_NE(h.GetInterface().find("#Interface settings"), std::string::npos);
  int d, m, y;
  h.GetDate(d, m, y);
  EXPECT_GE(y, 2000);
  EXPECT_EQ(h.GetHistoryCount(), 1);
  EXPECT_EQ(h.GetData<ZQHeader>("0")->GetProgram(), "earlier");

  // The items in their fixed order.
  std::string order;
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> it(h.GetDataIter());
  for (; it.IsValid(); ++it) order += std::string(ZQSystem::ZQGetTagName(it->GetTag())) + " ";
  EXPECT_EQ(order,
            "program version commandline itf comment day month year hour minutes seconds zq_release zq_version "
            "platform 0 history ");
}

TEST(RunHeaderTest, NoArguments) {
  auto itf = Configured(kDefinition);
  MessageCapture capture;
  // A zero count with a null argv is accepted. It only warns, and commandline is still present as
  // an empty item.
  const ZQHeader h(0, nullptr, "tool", "1", "", *itf, nullptr);
  EXPECT_EQ(capture.Take(), "Warning: Warning: no command line arguments in ZQHeader construction.\n");
  EXPECT_TRUE(h.HasData("commandline"));
  EXPECT_EQ(h.GetCommandLine(), "");
  EXPECT_EQ(h.GetHistoryCount(), 0);
}

}  // namespace
