/*
 * Tests the host description functions. ZQDescribeOS and ZQDescribeProcessor are fed hand-built
 * version and processor records and compared with exact texts, while the live queries are checked
 * against uname, gethostname and the environment on Linux. NT and Cpu fill in defaults, so each
 * table row names only the fields its branch reads. HomeTest saves HOME and XDG_DATA_HOME and
 * points HOME at a fresh temporary directory, then restores both variables and removes the
 * directory, because the directory lookups read those variables.
 */
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/utsname.h>
#include <unistd.h>

#include "platform/file_path.h"

using namespace ZQPlatform;

namespace {

// Builds an available, extended record with platform id 2. The defaults are no suite bits, an
// empty service pack and build 1, so an empty service pack leaves two spaces before the build:
// NT(5, 1, 1, 0x200) gives "... Home Edition  Build(1)".
ZQOSVersionRecord NT(uint32_t major, uint32_t minor, uint8_t productType, uint16_t suite = 0,
                     const char* servicePack = "", uint32_t build = 1) {
  ZQOSVersionRecord v;
  v.available = true;
  v.extended = true;
  v.platformId = 2;
  v.majorVersion = major;
  v.minorVersion = minor;
  v.productType = productType;
  v.suiteMask = suite;
  v.servicePack = servicePack;
  v.buildNumber = build;
  return v;
}

// A count of 1 leaves the processor text without its " (xN)" suffix.
ZQProcessorRecord Cpu(uint16_t architecture, uint16_t level = 0, uint32_t count = 1) {
  ZQProcessorRecord p;
  p.architecture = architecture;
  p.level = level;
  p.count = count;
  return p;
}

// The service pack string is copied as given between the product text and "Build(n)".
TEST(OSDescription, XPProfessionalServicePack3) {
  EXPECT_EQ(ZQDescribeOS(NT(5, 1, 1, 0, "Service Pack 3", 2600), Cpu(0, 6)),
            "Microsoft Windows XP Professional Service Pack 3 Build(2600)\n");
}

// The branch is picked by major and minor version, then by product type, suite mask and
// architecture. For 5.2, product type 1 with architecture 9 gives the x64 workstation text and
// otherwise a server text, with architectures 6 and 9 using their own suite wording. Suite 0x82
// gives the 0x80 text, and 0x410 gives the Standard text rather than Web. For 6.1 only the product
// type word is written, and 3.51 gets the 4.0 server text.
TEST(OSDescription, NTFamilyTable) {
  struct {
    ZQOSVersionRecord v;
    uint16_t arch;
    const char* text;
  } cases[] = {
      {NT(5, 1, 1, 0x200), 0, "Microsoft Windows XP Home Edition  Build(1)\n"},
      {NT(6, 0, 1), 0, "Microsoft Windows Vista Professional  Build(1)\n"},
      {NT(6, 0, 3), 0, "Windows Server \"Longhorn\" Server 4.0  Build(1)\n"},
      {NT(6, 0, 3, 2), 0, "Windows Server \"Longhorn\" Server 4.0, Enterprise Edition  Build(1)\n"},
      {NT(5, 2, 1), 9, "Microsoft Windows XP Professional x64 Edition Professional  Build(1)\n"},
      {NT(5, 2, 1), 0, "Microsoft Windows Server 2003, Professional  Build(1)\n"},
      {NT(5, 2, 3, 0x80), 6, "Microsoft Windows Server 2003, Datacenter Edition for Itanium-based Systems Build(1)\n"},
      {NT(5, 2, 3, 0x2), 6, "Microsoft Windows Server 2003, Enterprise Edition for Itanium-based Systems Build(1)\n"},
      {NT(5, 2, 3, 0), 6, "Microsoft Windows Server 2003,  Build(1)\n"},
      {NT(5, 2, 2, 0x80), 9, "Microsoft Windows Server 2003, Datacenter x64 Edition  Build(1)\n"},
      {NT(5, 2, 3, 0x2), 9, "Microsoft Windows Server 2003, Enterprise x64 Edition  Build(1)\n"},
      {NT(5, 2, 3, 0), 9, "Microsoft Windows Server 2003, Standard x64 Edition  Build(1)\n"},
      {NT(5, 2, 3, 0x82), 0, "Microsoft Windows Server 2003, Datacenter Edition  Build(1)\n"},
      {NT(5, 2, 3, 0x2), 0, "Microsoft Windows Server 2003, Enterprise Edition  Build(1)\n"},
      {NT(5, 2, 3, 0x400), 0, "Microsoft Windows Server 2003, Web Edition  Build(1)\n"},
      {NT(5, 2, 3, 0x410), 0, "Microsoft Windows Server 2003, Standard Edition  Build(1)\n"},
      {NT(5, 0, 3, 0x80), 0, "Microsoft Windows 2000 Datacenter Server  Build(1)\n"},
      {NT(5, 0, 2, 0x2), 0, "Microsoft Windows 2000 Advanced Server  Build(1)\n"},
      {NT(5, 0, 3), 0, "Microsoft Windows 2000 Server  Build(1)\n"},
      {NT(5, 0, 1), 0, "Microsoft Windows 2000 Professional  Build(1)\n"},
      {NT(4, 0, 1, 0, "Service Pack 5", 1381), 0, "Microsoft Windows NT Workstation 4.0 Service Pack 5 Build(1381)\n"},
      {NT(4, 0, 3, 2), 0, "Microsoft Windows NT Server 4.0, Enterprise Edition  Build(1)\n"},
      {NT(3, 51, 3), 0, "Microsoft Windows NT Server 4.0  Build(1)\n"},
      {NT(6, 1, 1, 0, "", 7600), 0, "Professional  Build(7600)\n"},
      {NT(5, 1, 7), 0, "Microsoft Windows XP  Build(1)\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQDescribeOS(c.v, Cpu(c.arch)), c.text);
}

// With hotfixQ246009 set, a 4.0 record whose service pack reads "service pack 6" gets the fixed
// tail "Service Pack 6a (Build 1381)"; at major version 5 the flag changes nothing.
TEST(OSDescription, ServicePack6a) {
  ZQOSVersionRecord v = NT(4, 0, 1, 0, "service pack 6", 1381);
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "Microsoft Windows NT Workstation 4.0 service pack 6 Build(1381)\n");
  v.hotfixQ246009 = true;
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)\n");
  v.majorVersion = 5;  // only NT 4
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "Microsoft Windows 2000 Professional service pack 6 Build(1381)\n");
}

// Without the extended fields, the workstation or server choice comes from productOptions, which
// is read only when productOptionsRead is set. Until then, or when the value is too long, the
// result is "Unknown". This path writes no space between "4.0" and the service pack.
TEST(OSDescription, PlainRecordUsesTheProductOptions) {
  ZQOSVersionRecord v = NT(4, 0, 0, 0, "Service Pack 3", 1381);
  v.extended = false;
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "Unknown");  // product options not readable
  v.productOptionsRead = true;
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"WinNT", "Microsoft Windows NT Workstation 4.0Service Pack 3 Build(1381)\n"},
      {"LANMANNT", "Microsoft Windows NT Server 4.0Service Pack 3 Build(1381)\n"},
      {"servernt", "Microsoft Windows NT Advanced Server 4.0Service Pack 3 Build(1381)\n"},
      {"other", "Microsoft Windows NT 4.0Service Pack 3 Build(1381)\n"},
  };
  for (const auto& c : cases) {
    v.productOptions = c.value;
    EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), c.text);
  }
  // 79 characters is the longest value still accepted.
  v.productOptions = std::string(79, 'x');
  EXPECT_NE(ZQDescribeOS(v, Cpu(0)), "Unknown");
  v.productOptions = std::string(80, 'x');  // does not fit with its null byte
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "Unknown");
}

// A default record is unavailable and gives "Unknown"; platform id 0 has one fixed text. For
// platform id 1 with major 4, the minor version and the service pack string pick the text: for
// minor 0, " B" or " C" adds OSR2; for minor 10, " A" or " B" adds SE. Minor 20, major 5 and
// platform id 3 give an empty string.
TEST(OSDescription, OlderPlatforms) {
  ZQOSVersionRecord v;
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "Unknown");
  v.available = true;
  v.platformId = 0;
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "Microsoft Win32s\n");
  v.platformId = 1;
  v.majorVersion = 4;
  const struct {
    uint32_t minor;
    const char* servicePack;
    const char* text;
  } cases[] = {
      {0, " C", "Microsoft Windows 95 OSR2 "}, {0, " B", "Microsoft Windows 95 OSR2 "},
      {0, " A", "Microsoft Windows 95 "},      {0, "", "Microsoft Windows 95 "},
      {10, " A", "Microsoft Windows 98 SE "},  {10, " B", "Microsoft Windows 98 SE "},
      {10, " C", "Microsoft Windows 98 "},     {90, "", "Microsoft Windows Millennium Edition\n"},
      {20, "", ""},
  };
  for (const auto& c : cases) {
    v.minorVersion = c.minor;
    v.servicePack = c.servicePack;
    EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), c.text);
  }
  v.majorVersion = 5;
  v.minorVersion = 0;
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "");
  v.platformId = 3;
  EXPECT_EQ(ZQDescribeOS(v, Cpu(0)), "");
}

// For an available platform id 2 record, architecture and level pick the text. An unknown level
// gives the family name after "Unknown", an unknown architecture plain "Unknown", and a count
// above 1 appends " (xN)". A default, unavailable record gives "Unknown" with no count suffix.
TEST(ProcessorDescription, ArchitectureTableAndCount) {
  const ZQOSVersionRecord nt = NT(5, 1, 1);
  const struct {
    uint16_t arch, level;
    const char* text;
  } cases[] = {
      {0, 3, "Intel 386"},      {0, 4, "Intel 486"},       {0, 5, "Intel Pentium"},   {0, 6, "Intel Pentium III"},
      {0, 15, "Unknown Intel"}, {1, 1, "MIPS R2000"},      {1, 2, "MIPS R3000"},      {1, 3, "MIPS R6000"},
      {1, 4, "MIPS R4000"},     {1, 6, "MIPS R6000A"},     {1, 9, "MIPS R10000"},     {1, 10, "MIPS R4200"},
      {1, 11, "MIPS R4300"},    {1, 16, "MIPS R8000"},     {1, 32, "MIPS R4600"},     {1, 33, "MIPS R4700"},
      {1, 34, "MIPS R4650"},    {1, 35, "MIPS R5000"},     {1, 5, "Unknown MIPS"},    {2, 21064, "Alpha 21064"},
      {2, 21066, "Alpha 21066"}, {2, 21164, "Alpha 21164"}, {2, 1, "Unknown Alpha"},  {3, 1, "PPC 601"},
      {3, 3, "PPC 603"},        {3, 4, "PPC 604"},         {3, 6, "PPC 603+"},        {3, 9, "PPC 604+"},
      {3, 20, "PPC 620"},       {3, 2, "Unknown PPC"},     {6, 0, "IA64"},            {9, 0, "AMD64"},
      {5, 0, "Unknown"},        {12, 0, "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQDescribeProcessor(nt, Cpu(c.arch, c.level)), c.text);
  EXPECT_EQ(ZQDescribeProcessor(nt, Cpu(0, 6, 2)), "Intel Pentium III (x2)");
  EXPECT_EQ(ZQDescribeProcessor(nt, Cpu(7, 0, 16)), "Unknown (x16)");
  EXPECT_EQ(ZQDescribeProcessor(ZQOSVersionRecord{}, Cpu(0, 6, 2)), "Unknown");
}

// Outside platform id 2, architecture and level are ignored and processorType alone picks the
// text, as the architecture 9 case shows, though the count suffix still applies.
TEST(ProcessorDescription, ProcessorTypeTableOutsideNT) {
  ZQOSVersionRecord v;
  v.available = true;
  v.platformId = 1;
  const struct {
    uint32_t type;
    const char* text;
  } cases[] = {
      {386, "Intel 386"},         {486, "Intel 486"},         {586, "Intel Pentium"},     {686, "Intel Pentium III"},
      {860, "Intel i860"},        {2000, "MIPS R2000"},       {3000, "MIPS R3000"},       {4000, "MIPS R4000"},
      {4400, "MIPS R4400"},       {4600, "MIPS R4600"},       {5000, "MIPS R5000"},       {8000, "MIPS R8000"},
      {10000, "MIPS R10000"},     {21064, "DEC Alpha 21064"}, {21066, "DEC Alpha 21066"}, {21164, "DEC Alpha 21164"},
      {1, "unrecognised"},
  };
  for (const auto& c : cases) {
    ZQProcessorRecord p = Cpu(0, 6);
    p.processorType = c.type;
    EXPECT_EQ(ZQDescribeProcessor(v, p), c.text);
  }
  ZQProcessorRecord two = Cpu(9);
  two.processorType = 586;
  two.count = 2;
  EXPECT_EQ(ZQDescribeProcessor(v, two), "Intel Pentium (x2)");
}

// On Linux the OS text is uname's sysname, release and version joined by spaces and ended by a
// newline. The processor text carries the count suffix only when more than one processor is
// counted, and on x86_64 it must be exactly AMD64 plus that suffix.
TEST(HostInformation, ReturnsLinuxValues) {
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  const std::string os = ZQGetOSDescription();
  EXPECT_EQ(os, std::string(names.sysname) + " " + names.release + " " + names.version + "\n");

  const uint32_t count = ZQGetProcessorCount();
  EXPECT_GE(count, 1u);
  const std::string cpu = ZQGetProcessorDescription();
  const std::string suffix = count > 1 ? " (x" + std::to_string(count) + ")" : "";
  ASSERT_GE(cpu.size(), suffix.size());
  EXPECT_EQ(cpu.substr(cpu.size() - suffix.size()), suffix);
  if (std::string(names.machine) == "x86_64") {
    EXPECT_EQ(cpu, "AMD64" + suffix);
  }

  char host[1024];
  ASSERT_EQ(gethostname(host, sizeof host), 0);
  // The computer name must equal the gethostname result exactly.
  EXPECT_EQ(ZQGetComputerName(), host);
  // The user name may be empty when the user has no database entry.
  const std::string user = ZQGetUserName();
  // Only an embedded NUL is ruled out, since an empty name is allowed.
  EXPECT_EQ(user.find('\0'), std::string::npos);
}

// SetUp records each variable's value and whether it was set at all, and TearDown restores it; a
// test's setenv calls therefore do not leak into later tests.
class HomeTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* value = getenv(name);
      saved_.push_back({name, value ? std::string(value) : std::string(), value != nullptr});
    }
    char pattern[] = "/tmp/vk_home_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    // Clearing XDG_DATA_HOME makes the app data lookup depend on HOME unless a test sets it again.
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& s : saved_) {
      if (s.set)
        setenv(s.name, s.value.c_str(), 1);
      else
        unsetenv(s.name);
    }
    // Removes the temporary home together with any directories a test created in it.
    std::string command = "rm -rf '" + home_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  // set tells an unset variable apart from one set to an empty value, so TearDown can call
  // unsetenv for the first.
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved_;
  std::string home_;
};

// The app data and documents lookups return HOME itself until their subdirectories exist. Once
// .local/share and Documents exist they are used, and a set XDG_DATA_HOME takes precedence over
// .local/share.
TEST_F(HomeTest, HomeFromTheEnvironmentAndItsSubdirectories) {
  setenv("HOME", home_.c_str(), 1);
  EXPECT_EQ(ZQGetHomeDirectory(), home_);
  EXPECT_EQ(ZQGetAppDataDirectory(), home_);
  EXPECT_EQ(ZQGetDocumentsDirectory(), home_);
  ASSERT_EQ(system(("mkdir -p '" + home_ + "/.local/share' '" + home_ + "/Documents'").c_str()), 0);
  EXPECT_EQ(ZQGetAppDataDirectory(), home_ + "/.local/share");
  EXPECT_EQ(ZQGetDocumentsDirectory(), home_ + "/Documents");
  setenv("XDG_DATA_HOME", (home_ + "/Documents").c_str(), 1);
  EXPECT_EQ(ZQGetAppDataDirectory(), home_ + "/Documents");
}

// A HOME naming no directory is not returned. Any non-empty result must be a directory, and an
// empty result also empties the two lookups built on it.
TEST_F(HomeTest, MissingHomeFallsBackToTheUserDatabase) {
  setenv("HOME", (home_ + "/not-there").c_str(), 1);
  const std::string home = ZQGetHomeDirectory();
  EXPECT_NE(home, home_ + "/not-there");
  if (!home.empty()) {
    EXPECT_TRUE(ZQIsDirectory(home));
  } else {
    EXPECT_EQ(ZQGetAppDataDirectory(), "");
    EXPECT_EQ(ZQGetDocumentsDirectory(), "");
  }
}

}  // namespace
