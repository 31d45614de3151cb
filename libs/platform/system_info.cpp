/*
 * Builds text descriptions of the operating system, processor, host, user and user directories.
 * ZQDescribeOS and ZQDescribeProcessor walk fixed version and architecture tables through the
 * helpers here, driven only by the two records they are given. On the host,
 * ZQGetProcessorDescription builds those records from the uname machine name through
 * HostProcessor. The other queries read uname, gethostname, sysconf, the user database and the
 * environment. The app-data and documents directories both derive from ZQGetHomeDirectory.
 * Failures become "Unknown" or an empty string, never an error.
 */
#include "platform/system_info.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <pwd.h>
#include <strings.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/file_path.h"

namespace ZQPlatform {

namespace {

// Case-insensitive comparison through strcasecmp.
bool EqualNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The product name of an NT-family version.
void AppendNTProductName(std::string& text, const ZQOSVersionRecord& v, const ZQProcessorRecord& p) {
  const uint32_t major = v.majorVersion, minor = v.minorVersion;
  if (major == 6 && minor == 0) {
    text += v.productType == 1 ? "Microsoft Windows Vista " : "Windows Server \"Longhorn\" ";
  } else if (major == 5 && minor == 2) {
    // Product type 1 on architecture 9 is the x64 workstation; every other 5.2 product takes the
    // server name.
    if (v.productType == 1 && p.architecture == 9)
      text += "Microsoft Windows XP Professional x64 Edition ";
    else
      text += "Microsoft Windows Server 2003, ";
  } else if (major == 5 && minor == 1) {
    text += "Microsoft Windows XP ";
  } else if (major == 5 && minor == 0) {
    text += "Microsoft Windows 2000 ";
  } else if (major <= 4) {
    text += "Microsoft Windows NT ";
  }
}

// The edition of an NT-family version from product type and suite mask.
void AppendNTEdition(std::string& text, const ZQOSVersionRecord& v, const ZQProcessorRecord& p) {
  const uint32_t major = v.majorVersion, minor = v.minorVersion;
  const uint16_t suite = v.suiteMask;
  const bool datacenter = (suite & 0x80) != 0, enterprise = (suite & 0x2) != 0;
  if (v.productType == 1) {
    if (major == 4)
      text += "Workstation 4.0 ";
    else if (suite & 0x200)
      text += "Home Edition ";
    else
      text += "Professional ";
  } else if (v.productType == 2 || v.productType == 3) {
    if (major == 5 && minor == 2) {
      if (p.architecture == 6) {
        if (datacenter)
          text += "Datacenter Edition for Itanium-based Systems";
        else if (enterprise)
          text += "Enterprise Edition for Itanium-based Systems";
      } else if (p.architecture == 9) {
        if (datacenter)
          text += "Datacenter x64 Edition ";
        else if (enterprise)
          text += "Enterprise x64 Edition ";
        else
          text += "Standard x64 Edition ";
      } else {
        if (datacenter)
          text += "Datacenter Edition ";
        else if (enterprise)
          text += "Enterprise Edition ";
        else if (suite == 0x400)
          text += "Web Edition ";
        else
          text += "Standard Edition ";
      }
    } else if (major == 5 && minor == 0) {
      if (datacenter)
        text += "Datacenter Server ";
      else if (enterprise)
        text += "Advanced Server ";
      else
        text += "Server ";
    } else {
      text += enterprise ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
    }
  }
}

// The edition from the product-options value, for versions without the
// extended facts. False when that value is not available.
bool AppendNTProductOptions(std::string& text, const ZQOSVersionRecord& v) {
  // The value, with its terminating null, must fit the 80-byte buffer.
  if (!v.productOptionsRead || v.productOptions.size() + 1 > 80) return false;
  // A value other than the three known words still succeeds and appends just the version number.
  // For example, "LANMANNT" with version 4.0 gives "Server 4.0".
  if (EqualNoCase(v.productOptions, "WINNT"))
    text += "Workstation ";
  else if (EqualNoCase(v.productOptions, "LANMANNT"))
    text += "Server ";
  else if (EqualNoCase(v.productOptions, "SERVERNT"))
    text += "Advanced Server ";
  text += std::to_string(v.majorVersion) + "." + std::to_string(v.minorVersion);
  return true;
}

const char* IntelName(uint16_t level) {
  switch (level) {
    case 3: return "Intel 386";
    case 4: return "Intel 486";
    case 5: return "Intel Pentium";
    case 6: return "Intel Pentium III";
    default: return "Unknown Intel";
  }
}

const char* MipsName(uint16_t level) {
  switch (level) {
    case 1: return "MIPS R2000";
    case 2: return "MIPS R3000";
    case 3: return "MIPS R6000";
    case 4: return "MIPS R4000";
    case 6: return "MIPS R6000A";
    case 9: return "MIPS R10000";
    case 10: return "MIPS R4200";
    case 11: return "MIPS R4300";
    case 16: return "MIPS R8000";
    case 32: return "MIPS R4600";
    case 33: return "MIPS R4700";
    case 34: return "MIPS R4650";
    case 35: return "MIPS R5000";
    default: return "Unknown MIPS";
  }
}

const char* AlphaName(uint16_t level) {
  switch (level) {
    case 21064: return "Alpha 21064";
    case 21066: return "Alpha 21066";
    case 21164: return "Alpha 21164";
    default: return "Unknown Alpha";
  }
}

const char* PowerPCName(uint16_t level) {
  switch (level) {
    case 1: return "PPC 601";
    case 3: return "PPC 603";
    case 4: return "PPC 604";
    case 6: return "PPC 603+";
    case 9: return "PPC 604+";
    case 20: return "PPC 620";
    default: return "Unknown PPC";
  }
}

const char* ArchitectureName(const ZQProcessorRecord& p) {
  switch (p.architecture) {
    case 0: return IntelName(p.level);
    case 1: return MipsName(p.level);
    case 2: return AlphaName(p.level);
    case 3: return PowerPCName(p.level);
    case 6: return "IA64";
    case 9: return "AMD64";
    default: return "Unknown";
  }
}

const char* ProcessorTypeName(uint32_t type) {
  switch (type) {
    case 386: return "Intel 386";
    case 486: return "Intel 486";
    case 586: return "Intel Pentium";
    case 686: return "Intel Pentium III";
    case 860: return "Intel i860";
    case 2000: return "MIPS R2000";
    case 3000: return "MIPS R3000";
    case 4000: return "MIPS R4000";
    case 4400: return "MIPS R4400";
    case 4600: return "MIPS R4600";
    case 5000: return "MIPS R5000";
    case 8000: return "MIPS R8000";
    case 10000: return "MIPS R10000";
    case 21064: return "DEC Alpha 21064";
    case 21066: return "DEC Alpha 21066";
    case 21164: return "DEC Alpha 21164";
    default: return "unrecognised";
  }
}

// The host's processor in the terms of the processor table, from the
// machine name of uname.
ZQProcessorRecord HostProcessor(const std::string& machine) {
  ZQProcessorRecord p;
  p.count = ZQGetProcessorCount();
  // Both spellings map to architecture 9, which ArchitectureName names "AMD64".
  if (machine == "x86_64" || machine == "amd64") {
    p.architecture = 9;
  } else if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0 && machine[1] >= '3' &&
             machine[1] <= '6') {
    p.architecture = 0;
    // The second character is the level. Example: "i686" gives level 6, which IntelName reports as
    // "Intel Pentium III".
    p.level = static_cast<uint16_t>(machine[1] - '0');
  } else if (machine == "ia64") {
    p.architecture = 6;
  }
  // Machines not matched keep architecture 0xFFFF, which ZQGetProcessorDescription tests for.
  return p;
}

// An empty path is refused before the directory test.
bool IsDirectoryText(const std::string& path) { return !path.empty() && ZQIsDirectory(path); }

}  // namespace

std::string ZQDescribeOS(const ZQOSVersionRecord& v, const ZQProcessorRecord& p) {
  if (!v.available) return "Unknown";
  std::string text;
  // Platform ids other than 0, 1 and 2 give an empty text rather than "Unknown".
  switch (v.platformId) {
    case 0:
      text += "Microsoft Win32s\n";
      break;
    case 1:
      if (v.majorVersion == 4) {
        // The second character of the service-pack text selects the release suffix; a shorter text
        // gives '\0' and no suffix.
        const char second = v.servicePack.size() > 1 ? v.servicePack[1] : '\0';
        if (v.minorVersion == 0) {
          text += "Microsoft Windows 95 ";
          if (second == 'C' || second == 'B') text += "OSR2 ";
        } else if (v.minorVersion == 10) {
          text += "Microsoft Windows 98 ";
          if (second == 'A' || second == 'B') text += "SE ";
        } else if (v.minorVersion == 90) {
          text += "Microsoft Windows Millennium Edition\n";
        }
      }
      break;
    case 2:
      AppendNTProductName(text, v, p);
      // The extended facts choose the edition from the product type and suite mask. Without them
      // the product-options value is used, and if that is unavailable the whole description is
      // "Unknown".
      if (v.extended)
        AppendNTEdition(text, v, p);
      else if (!AppendNTProductOptions(text, v))
        return "Unknown";
      // The service-pack text must equal "Service Pack 6" in any case, and the hot-fix must be
      // present, to be reported as 6a.
      if (v.majorVersion == 4 && EqualNoCase(v.servicePack, "Service Pack 6") && v.hotfixQ246009)
        text += "Service Pack 6a (Build " + std::to_string(v.buildNumber) + ")\n";
      else
        text += v.servicePack + " Build(" + std::to_string(v.buildNumber) + ")\n";
      break;
    default:
      break;
  }
  return text;
}

std::string ZQDescribeProcessor(const ZQOSVersionRecord& v, const ZQProcessorRecord& p) {
  if (!v.available) return "Unknown";
  // Only the NT family uses the architecture and level; the other platforms use processorType.
  std::string text = v.platformId == 2 ? ArchitectureName(p) : ProcessorTypeName(p.processorType);
  if (p.count > 1) text += " (x" + std::to_string(p.count) + ")";
  return text;
}

std::string ZQGetOSDescription() {
  utsname names{};
  if (uname(&names) != 0) return "Unknown";
  // The text ends in a line feed, as the table texts do.
  return std::string(names.sysname) + " " + names.release + " " + names.version + "\n";
}

std::string ZQGetProcessorDescription() {
  utsname names{};
  if (uname(&names) != 0) return "Unknown";
  const std::string machine = names.machine;
  ZQOSVersionRecord version;
  version.available = true;
  // Platform 2 makes ZQDescribeProcessor use the architecture fields that HostProcessor filled.
  version.platformId = 2;
  const ZQProcessorRecord processor = HostProcessor(machine);
  // Architectures the table does not know are named as the system names
  // them rather than "Unknown".
  if (processor.architecture == 0xFFFF && !machine.empty()) {
    std::string text = machine;
    if (processor.count > 1) text += " (x" + std::to_string(processor.count) + ")";
    return text;
  }
  return ZQDescribeProcessor(version, processor);
}

std::string ZQGetComputerName() {
  char buffer[1024];
  if (gethostname(buffer, sizeof buffer) != 0) return std::string();
  // gethostname need not terminate a truncated name, so the last byte is forced to '\0'.
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

std::string ZQGetUserName() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // Any failure, including an entry larger than the 16384-byte buffer or no entry for the user,
  // gives an empty name.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return std::string();
  return found->pw_name;
}

uint32_t ZQGetProcessorCount() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf returns -1 on failure, and both that and 0 are reported as 1.
  return n > 0 ? static_cast<uint32_t>(n) : 1u;
}

std::string ZQGetHomeDirectory() {
  const char* home = getenv("HOME");
  // HOME is used only when it names an existing directory; otherwise the user database entry is
  // tried.
  if (home && IsDirectoryText(home)) return home;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      IsDirectoryText(found->pw_dir))
    return found->pw_dir;
  return std::string();
}

std::string ZQGetAppDataDirectory() {
  const char* data = getenv("XDG_DATA_HOME");
  if (data && IsDirectoryText(data)) return data;
  const std::string home = ZQGetHomeDirectory();
  // An empty home is passed on as is. A non-empty home is returned when ".local/share" does not
  // exist.
  if (home.empty()) return home;
  const std::string local = home + "/.local/share";
  return ZQPathExists(local) ? local : home;
}

std::string ZQGetDocumentsDirectory() {
  const std::string home = ZQGetHomeDirectory();
  if (home.empty()) return home;
  const std::string documents = home + "/Documents";
  // Only existence is tested here, not whether "Documents" is a directory.
  return ZQPathExists(documents) ? documents : home;
}

}  // namespace ZQPlatform
