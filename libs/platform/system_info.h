#pragma once
// Text descriptions of the machine and the user for reports and run
// headers: operating system, processor, computer and user names, processor
// count, and the user's home, application-data and documents directories.
// Every query degrades to "Unknown" or the empty string; none reports.
//
// The operating-system and processor texts follow fixed tables of Windows
// versions and processor architectures. Those tables are driven by the
// records below, which ZQDescribeOS and ZQDescribeProcessor take directly.
// On this (Linux) host, ZQGetOSDescription describes the kernel from
// uname: "<system> <release> <version>" and a line feed; ZQGetProcessorDescription
// feeds the processor table from the machine name of uname and the count of
// online processors (x86-64 reads "AMD64").

#include <cstdint>
#include <string>

namespace ZQPlatform {

// The version facts the operating-system table is built from.
struct ZQOSVersionRecord {
  bool available = false;    // the version query succeeded; else "Unknown"
  bool extended = false;     // product type and suite mask are known
  uint32_t majorVersion = 0;
  uint32_t minorVersion = 0;
  uint32_t buildNumber = 0;
  uint32_t platformId = 0;   // 0 Win32s, 1 Windows 95 family, 2 NT family
  std::string servicePack;   // for example "Service Pack 3"
  uint16_t suiteMask = 0;    // 0x2 enterprise, 0x80 datacenter, 0x200 personal, 0x400 web
  uint8_t productType = 0;   // 1 workstation, 2 domain controller, 3 server
  // Without the extended facts: the product-options value ("WINNT",
  // "LANMANNT", "SERVERNT"), when it could be read (at most 80 bytes).
  bool productOptionsRead = false;
  std::string productOptions;
  // Whether the hot-fix that turns NT 4 Service Pack 6 into 6a is present.
  bool hotfixQ246009 = false;
};

// The processor facts the processor table is built from.
struct ZQProcessorRecord {
  uint16_t architecture = 0xFFFF;  // 0 Intel, 1 MIPS, 2 Alpha, 3 PowerPC, 6 IA64, 9 AMD64
  uint16_t level = 0;
  uint32_t processorType = 0;      // 386, 486, 586, ... (used outside the NT family)
  uint32_t count = 1;
};

// The operating-system text of the table, for example
// "Microsoft Windows XP Professional Service Pack 3 Build(2600)\n".
std::string ZQDescribeOS(const ZQOSVersionRecord& version, const ZQProcessorRecord& processor);
// The processor text of the table, with " (xN)" for more than one processor.
std::string ZQDescribeProcessor(const ZQOSVersionRecord& version, const ZQProcessorRecord& processor);

std::string ZQGetOSDescription();
std::string ZQGetProcessorDescription();
// The host name; empty when it cannot be read.
std::string ZQGetComputerName();
// The name of the effective user; empty when it cannot be found.
std::string ZQGetUserName();
// The number of online processors, at least 1.
uint32_t ZQGetProcessorCount();
// "HOME" when it names a directory, else the user's home directory from the
// user database when that is a directory, else the empty string.
std::string ZQGetHomeDirectory();
// "XDG_DATA_HOME" when it names a directory, else the home directory's
// ".local/share" when it exists, else the home directory itself.
std::string ZQGetAppDataDirectory();
// The home directory's "Documents" when it exists, else the home directory.
std::string ZQGetDocumentsDirectory();

}  // namespace ZQPlatform
