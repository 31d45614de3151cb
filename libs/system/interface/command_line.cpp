#include "system/interface/command_line.h"

#include <cstdarg>
#include <cstdlib>

#include "platform/memory_stream.h"
#include "platform/standard_streams.h"
#include "platform/string_utils.h"
#include "system/error_handler.h"
#include "system/interface/definition_language.h"
#include "system/interface/help.h"
#include "system/interface/interface_orderings.h"
#include "system/interface/parameter_file.h"
#include "system/interface/requirements.h"
#include "system/interface/sorted_iter.h"

namespace ZQSystem {

namespace {

void Report(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Report(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ZQGlobalErrorHandler.VMsg(static_cast<unsigned>(level), format, args);
  va_end(args);
}

template <class P, class I>
P* FindNoCase(I& itf, const std::string& key) {
  const std::string folded = ZQPlatform::ZQToLower(key);
  ZQIterHolder<P> walk(itf.GetParameters(true));
  for (; walk.IsValid(); ++walk) {
    if (ZQPlatform::ZQToLower(walk->GetName()) == folded) return &*walk;
    ZQIterHolder<const std::string> aliases(walk->GetAliases());
    for (; aliases.IsValid(); ++aliases)
      if (ZQPlatform::ZQToLower(*aliases) == folded) return &*walk;
  }
  return nullptr;
}

// An argument written like an option: a dash and more. A lone "-" (the
// standard stream) is an ordinary value.
bool LooksLikeKey(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// A keyless parameter that takes text or a file name, for which any
// argument would be legal; numbers keep their own legality test, so a
// negative number is still a value.
bool TakesText(const ZQParameter& parameter) {
  const std::string type = parameter.GetTypeName();
  return type == "string" || type == "file" || type == "param_file";
}

// The help step of the constructor from a command line: answers a help
// request written on the command line (a bare program name included) on
// standard error and tells whether it did.
bool AnswerHelpRequest(ZQInterface& itf, int argc, char** argv) {
  return ZQHandleHelpArguments(itf, argc, argv, true, ZQPlatform::zqstderr);
}

}  // namespace

bool ZQIsBoolParameter(const ZQParameter& parameter) {
  return parameter.GetTypedTypeId() == ZQTypedParameterBoolTypeIdOnce();
}

ZQParameter* ZQFindParameterNoCase(ZQInterface& itf, const std::string& key) {
  return FindNoCase<ZQParameter>(itf, key);
}

const ZQParameter* ZQFindParameterNoCase(const ZQInterface& itf, const std::string& key) {
  return FindNoCase<const ZQParameter>(itf, key);
}

std::string ZQLegalSettingsHint(const ZQParameter& parameter) {
  std::string hint;
  {
    ZQIterHolder<const std::string> values(parameter.GetLegalValues());
    for (; values.IsValid(); ++values) hint += "\n  Legal value : " + *values;
  }
  {
    ZQIterHolder<const ZQParameterRange> ranges(parameter.GetLegalRanges());
    for (; ranges.IsValid(); ++ranges) hint += "\n  Legal Range : " + ranges->first + " to " + ranges->second;
  }
  {
    ZQIterHolder<const std::string> values(parameter.GetIllegalValues());
    for (; values.IsValid(); ++values) hint += "\n  Illegal value : " + *values;
  }
  {
    ZQIterHolder<const ZQParameterRange> ranges(parameter.GetIllegalRanges());
    for (; ranges.IsValid(); ++ranges) hint += "\n  Illegal Range : " + ranges->first + " to " + ranges->second;
  }
  return hint;
}

bool ZQCheckKeylessOrder(ZQInterface& itf, std::vector<ZQParameter*>& out) {
  out.clear();
  bool ok = true;
  ZQIterHolder<ZQParameter> walk(itf.GetParameters(true));
  ZQSortIterHolder(walk, KeylessSort());
  for (; walk.IsValid(); ++walk) {
    ZQParameter& parameter = *walk;
    const unsigned number = parameter.GetKeyless();
    if (number == 0) continue;
    if (out.empty()) {
      if (number != 1) {
        ZQGlobalErrorHandler.Error("Missing keyless parameter 1, have keyless parameter %d (%s)",
                                   static_cast<int>(number), parameter.GetName().c_str());
        ok = false;
      }
    } else {
      const ZQParameter& previous = *out.back();
      const unsigned expected = previous.GetKeyless() + 1;
      if (number != expected) {
        ZQGlobalErrorHandler.Error("Missing keyless parameter %d, have keyless parameter %d (%s) and %d (%s)",
                                   static_cast<int>(expected), static_cast<int>(previous.GetKeyless()),
                                   previous.GetName().c_str(), static_cast<int>(number),
                                   parameter.GetName().c_str());
        ok = false;
      }
    }
    out.push_back(&parameter);
  }
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (!out[i]->IsList()) continue;
    ZQGlobalErrorHandler.Error(
        "If a keyless parameter is also a list type parameter it must be the last keyless entry.\n"
        "Parameter %s is violating this rule (%s is after it)",
        out[i]->GetName().c_str(), out.back()->GetName().c_str());
    ok = false;
  }
  return ok;
}

bool ZQCheckRequiredParameters(ZQInterface& itf, int level) {
  bool ok = true;
  ZQIterHolder<ZQParameter> walk(itf.GetParameters(true));
  for (; walk.IsValid(); ++walk) {
    if (!walk->IsRequired() || walk->IsSet(0)) continue;
    Report(level, "Missing required parameter %s", walk->GetName().c_str());
    ok = false;
  }
  return ok;
}

bool ZQParseArguments(ZQInterface& itf, int argc, char** argv, const char* requirements, int level) {
  bool failed = false;
  std::vector<ZQParameter*> keyless;
  if (!ZQCheckKeylessOrder(itf, keyless)) failed = true;

  std::vector<ZQParameter*> to_unset;
  std::vector<ZQParameter*> parameter_files;
  std::vector<std::string> pending;
  // How many pending arguments a later key has already reported.
  size_t reported = 0;

  int i = 1;
  while (i < argc) {
    const std::string arg = argv[i];

    if (arg.size() > 7 && arg.compare(0, 7, "--unset") == 0) {
      if (ZQParameter* target = ZQFindParameterNoCase(itf, arg.substr(7))) {
        to_unset.push_back(target);
        ++i;
        continue;
      }
    }

    ZQParameter* parameter = ZQFindParameterNoCase(itf, arg);
    if (parameter == nullptr) {
      pending.push_back(arg);
      ++i;
      continue;
    }

    // Arguments without a key must follow every key. They stay pending and
    // are reported again at every later key.
    for (const std::string& stray : pending) {
      Report(level, "Unknown parameter, %s, on command line", stray.c_str());
      failed = true;
    }
    reported = pending.size();

    if (parameter->HasValue(0) && !parameter->IsList())
      ZQGlobalErrorHandler.Error("%s is specified twice on the command line", parameter->GetName().c_str());

    // A bool key takes the next argument only when it spells a bool.
    if (ZQIsBoolParameter(*parameter) && !(i + 1 < argc && parameter->IsLegal(argv[i + 1]))) {
      parameter->AddValue("true");
      parameter->Load();
      ++i;
      continue;
    }

    if (i + 1 >= argc) {
      Report(level, "Parameter %s on the command line is not followed by a value", arg.c_str());
      failed = true;
      break;
    }

    const std::string value = argv[i + 1];
    if (!parameter->IsLegal(value) || !parameter->AddValue(value)) {
      Report(level, "%s is not a legal setting for parameter %s (specified on command line)%s", value.c_str(),
             arg.c_str(), ZQLegalSettingsHint(*parameter).c_str());
      failed = true;
      i += 2;
      continue;
    }
    std::string taken = value;
    int next = i + 2;

    // A list goes on taking legal arguments up to the next key.
    const bool list_applies = parameter->IsList() && i + 2 < argc;
    if (list_applies && ZQFindParameterNoCase(itf, argv[next]) == nullptr) {
      while (next < argc && !failed && parameter->IsLegal(argv[next])) {
        if (parameter->AddValue(argv[next])) {
          taken += argv[next];
        } else {
          Report(level, "%s is not a legal setting for list parameter %s (specified on command line)%s", argv[next],
                 parameter->GetName().c_str(), ZQLegalSettingsHint(*parameter).c_str());
          failed = true;
        }
        ++next;
        if (next < argc && ZQFindParameterNoCase(itf, argv[next]) != nullptr) break;
      }
    }

    if (failed && list_applies) {
      // The list is left unloaded and its arguments are examined again.
      ++i;
      continue;
    }
    if (!parameter->Load()) {
      Report(level, "Problem loading parameter %s with setting %s", arg.c_str(), taken.c_str());
      failed = true;
    } else if (parameter->GetTypeName() == "param_file") {
      parameter_files.push_back(parameter);
    }
    i = next;
  }

  // Keyless assignment of the pending arguments.
  const size_t n = keyless.size();
  if (n == 0) {
    for (const std::string& stray : pending) {
      Report(level, "Unknown argument on command line %s", stray.c_str());
      failed = true;
    }
  } else {
    if (pending.size() > n && !keyless.back()->IsList()) {
      Report(level, "Unknown argument %s on command line (too many arguments to be keyless)", pending[0].c_str());
      failed = true;
    }
    size_t j = 0;
    size_t assigned = 0;
    for (size_t k = 0; k < pending.size(); ++k) {
      const std::string& argument = pending[k];
      // A keyless parameter already given (by its key or an earlier
      // argument) is passed over, unless it takes a list.
      while (j < n && keyless[j]->HasValue(0) && !keyless[j]->IsList()) ++j;
      if (j >= n) break;
      ZQParameter& target = *keyless[j];
      if (LooksLikeKey(argument) && TakesText(target)) {
        // A mistyped or unsupported option is no file name or text: it
        // would otherwise become one (an output file named "--help").
        if (k >= reported) Report(level, "Unknown parameter, %s, on command line", argument.c_str());
        failed = true;
        ++assigned;  // reported here; not one of the surplus arguments
        continue;
      }
      if (!target.IsLegal(argument) || !target.AddValue(argument)) {
        Report(level, "%s is not a legal setting for the keyless parameter %s specified on the command line",
               argument.c_str(), target.GetName().c_str());
        failed = true;
      } else if (!target.Load()) {
        Report(level, "Problem loading keyless parameter %s with setting %s", target.GetName().c_str(),
               argument.c_str());
        failed = true;
      } else {
        ++assigned;
        if (target.GetTypeName() == "param_file") parameter_files.push_back(&target);
      }
    }
    if (assigned < pending.size()) {
      Report(level,
             "Unknown argument %s on command line.  There are too many arguments to be keyless (one or more "
             "keyless parameters are explicitly specified)",
             pending[0].c_str());
      failed = true;
    }
  }

  // Parameter files, after the whole command line: what it set stays.
  for (ZQParameter* holder : parameter_files) {
    auto* files = dynamic_cast<ZQTypedParameter<ZQPlatform::zqisstream>*>(holder);
    if (files == nullptr) continue;
    ZQIterHolder<const ZQPlatform::zqisstream> streams(files->GetTypedSettings());
    for (; streams.IsValid(); ++streams) {
      ZQPlatform::zqisstream copy(*streams);
      copy.Rewind();
      if (!ZQReadParameterFile(itf, copy, false, level)) {
        Report(level, "Problem parsing parameter file");
        failed = true;
      }
    }
  }

  for (ZQParameter* target : to_unset) target->ClearValues();

  if (failed) return false;
  return HasRequired(itf, requirements, level);
}

ZQInterface::ZQInterface(const char* definition, int argc, char** argv) : ZQInterface() {
  if (!ZQConfigureFromText(*this, definition)) ZQGlobalErrorHandler.Fatal("Problem configuring ZQInterface!");
  if (AnswerHelpRequest(*this, argc, argv)) std::exit(0);
  if (!ZQParseArguments(*this, argc, argv, nullptr, 5)) std::exit(1);
}

}  // namespace ZQSystem
