/*
 * Parses a command line in the switch style. FitsSwitchStyle first vets every parameter of the
 * interface, and a misfit refuses the whole parse. The leading dash arguments are then read as
 * one-character bool switches, which may be grouped. The remaining arguments go to the keyless
 * parameters in keyless order, with any extra ones going to a keyless list at the end. Most
 * argument faults only set a failure flag so that all of them are reported. Only when nothing
 * failed is HasRequired asked for the final answer.
 */
#include "system/interface/switch_parser.h"

#include <string>
#include <vector>

#include "system/error_handler.h"
#include "system/interface/command_line.h"
#include "system/interface/requirements.h"

namespace ZQSystem {

namespace {

// True for a dash and exactly one character, such as "-v"; "--" passes too.
bool IsSwitchKey(const std::string& text) { return text.size() == 2 && text[0] == '-'; }

// Whether the interface fits the switch style; every misfit but a parameter
// file ends the check with an error.
bool FitsSwitchStyle(ZQInterface& itf) {
  ZQIterHolder<ZQParameter> walk(itf.GetParameters(true));
  for (; walk.IsValid(); ++walk) {
    const ZQParameter& parameter = *walk;
    const std::string name = parameter.GetName();
    if (parameter.GetTypeName() == "param_file")
      ZQGlobalErrorHandler.Error("ParseCommandLineLW : does not support parameter files (%s)", name.c_str());
    // Keyless parameters skip the switch checks and may be of any type.
    if (parameter.GetKeyless() != 0) continue;

    const auto* flag = dynamic_cast<const ZQTypedParameter<bool>*>(&parameter);
    // The type name test and the cast must both accept the parameter.
    if (!ZQIsBoolParameter(parameter) || flag == nullptr) {
      ZQGlobalErrorHandler.Error("ParseCommandLineLW : \n All non-keyless parameter keys must be booleans (%s is not)",
                                 name.c_str());
      return false;
    }
    bool initial = false;
    // A missing default is refused just like a default of true.
    if (!flag->GetTypedDefault(initial, 0)) {
      ZQGlobalErrorHandler.Error(
          "ParseCommandLineLW : bool parameters must have a default value of false (%s does not have a default "
          "value)",
          name.c_str());
      return false;
    }
    if (initial) {
      ZQGlobalErrorHandler.Error(
          "ParseCommandLineLW : bool parameters must have a default value of false (%s does has a default value of "
          "true)",
          name.c_str());
      return false;
    }
    if (!IsSwitchKey(name)) {
      ZQGlobalErrorHandler.Error(
          "ParseCommandLineLW : \n non-keyless bool parameters must have a - followed by a single character as a "
          "key (%s does not)",
          name.c_str());
      return false;
    }
    ZQIterHolder<const std::string> aliases(parameter.GetAliases());
    for (; aliases.IsValid(); ++aliases) {
      if (IsSwitchKey(*aliases)) continue;
      ZQGlobalErrorHandler.Error(
          "ParseCommandLineLW : \n non-keyless bool parameters must have a - followed by a single character as a "
          "key (an alias of %s, %s, does not)",
          name.c_str(), aliases->c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseCommandLineLW(ZQInterface& itf, int argc, char** argv, const char* requirements, int level) {
  const unsigned message_level = static_cast<unsigned>(level);
  bool failed = false;
  std::vector<ZQParameter*> keyless;
  // A keyless-order problem is noted but parsing goes on, and the list filled here drives the
  // positional arguments below.
  if (!ZQCheckKeylessOrder(itf, keyless)) failed = true;
  if (!FitsSwitchStyle(itf)) return false;

  int i = 1;
  // Switches come only from the leading arguments. The first argument that does not begin with '-'
  // ends this part, so any later dash argument goes to a keyless parameter.
  for (; i < argc && argv[i][0] == '-'; ++i) {
    const std::string arg = argv[i];
    // A lone dash ends the parse at once.
    if (arg == "-") {
      ZQGlobalErrorHandler.Msg(message_level, " - is not a valid command line arg");
      return false;
    }
    // The whole argument is first tried as a key, so that a keyless parameter named with its key
    // is caught before the argument is split into letters.
    const ZQParameter* whole = ZQFindParameterNoCase(itf, arg);
    if (whole != nullptr && whole->GetKeyless() != 0) {
      ZQGlobalErrorHandler.Msg(message_level, "%s is a keyless parameter, do not specify it with a key", arg.c_str());
      failed = true;
      continue;
    }
    // Each character after the dash is its own switch, so "-bc" sets "-b" and then "-c".
    for (size_t k = 1; k < arg.size(); ++k) {
      const std::string key{'-', arg[k]};
      ZQParameter* flag = ZQFindParameterNoCase(itf, key);
      // An unknown letter is reported and the rest of its group is still read.
      if (flag == nullptr) {
        if (arg.size() == 2)
          ZQGlobalErrorHandler.Msg(message_level, "Unknow switch %s", key.c_str());
        else
          ZQGlobalErrorHandler.Msg(message_level, "Unknow switch %s (specified as part of group %s)", key.c_str(),
                                   arg.c_str());
        failed = true;
        continue;
      }
      if (flag->GetKeyless() != 0) {
        ZQGlobalErrorHandler.Msg(message_level, "%s is a keyless parameter, do not specify it with a key",
                                 arg.c_str());
        failed = true;
      } else if (!ZQIsBoolParameter(*flag)) {
        ZQGlobalErrorHandler.Msg(message_level, "switch %s is not a boolean parameter", key.c_str());
        failed = true;
      }
      flag->SetValue("true");
      flag->Load();
    }
  }

  // Positional arguments, one for each keyless parameter in order.
  for (size_t j = 0; i < argc && j < keyless.size(); ++i, ++j) {
    ZQParameter& target = *keyless[j];
    // The checks stop at the first failure: an illegal text is never set. The fault is reported
    // and the remaining arguments are still read.
    if (!(target.IsLegal(argv[i]) && target.SetValue(argv[i]) && target.Load())) {
      ZQGlobalErrorHandler.Msg(message_level, "Invalid command line argument %s", argv[i]);
      failed = true;
    }
  }
  // Arguments left over after every keyless parameter has one are accepted only by a list at the
  // end of the keyless order. Otherwise the parse ends at once.
  if (i < argc) {
    if (keyless.empty() || !keyless.back()->IsList()) {
      ZQGlobalErrorHandler.Msg(message_level, "Too many arguments on the command line");
      return false;
    }
    ZQParameter& list = *keyless.back();
    for (; i < argc; ++i) {
      // Each extra argument is appended to the list, one value per argument.
      if (!(list.IsLegal(argv[i]) && list.AddValue(argv[i]) && list.Load())) {
        ZQGlobalErrorHandler.Msg(message_level, "Invalid command line argument %s", argv[i]);
        failed = true;
      }
    }
  }

  // HasRequired runs only after a clean parse, so its messages never pile up on argument errors.
  if (failed) return false;
  return HasRequired(itf, requirements, level);
}

}  // namespace ZQSystem
