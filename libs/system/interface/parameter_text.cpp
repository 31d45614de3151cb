/*
 * Turns an interface's parameters into text through a ZQWriter: the full description of one
 * parameter, and the default or current settings of a category tree in parameter-file form. The
 * stream forms wrap a ZQTextWriter around the stream, write a title line, delegate to the writer
 * form and flush. Both settings writers go through WriteSettingsTree. They pass one predicate that
 * picks which child categories appear and one line writer that picks which parameters print. Each
 * passes the same test to both, so the headings kept match the lines written.
 */
#include "system/interface/parameter_text.h"

#include <string>

#include "platform/string_utils.h"
#include "system/interface/category_walk.h"
#include "system/interface/definition_language.h"
#include "system/iterator.h"

namespace ZQSystem {

namespace {

// Visibility code of a hidden parameter; codes 0 and 1 are printed by ZQWriteParameterDetail as
// the Simple flag.
constexpr int kHidden = 2;

// The values (or defaults) 0, 1, ... for as long as there are any, each
// quoted when it holds a blank, joined by single blanks.
template <class Has, class Get>
std::string JoinedSettings(Has&& has, Get&& get) {
  std::string text;
  // Stops at the first index with no setting, so gaps end the list; e.g. values a and b c give a,
  // a blank, then b c as ZQQuoteIfBlank returns it.
  for (unsigned i = 0; has(i); ++i) {
    if (i != 0) text += ' ';
    text += ZQQuoteIfBlank(get(i));
  }
  return text;
}

std::string JoinedValues(const ZQParameter& parameter) {
  return JoinedSettings([&](unsigned i) { return parameter.HasValue(i); },
                        [&](unsigned i) { return parameter.GetValue(i); });
}

std::string JoinedDefaults(const ZQParameter& parameter) {
  return JoinedSettings([&](unsigned i) { return parameter.HasDefault(i); },
                        [&](unsigned i) { return parameter.GetDefault(i); });
}

// "<title>" and " <value>" for every value, on one line.
void WriteValuesLine(ZQWriter& writer, const char* title, ZQIterBase<const std::string>* iter) {
  // The holder wraps the iterator the getter returned; an empty sequence writes nothing, not even
  // the title.
  ZQIterHolder<const std::string> values(iter);
  if (!values.IsValid()) return;
  writer.WriteText(title);
  for (; values.IsValid(); ++values) writer.WriteText(" " + *values);
  writer.NewLine();
}

// "<title>", then one line "<low> to <high>" per range, a level deeper.
void WriteRanges(ZQWriter& writer, const char* title, ZQIterBase<const ZQParameterRange>* iter) {
  ZQIterHolder<const ZQParameterRange> ranges(iter);
  // An empty range list writes neither the title nor an empty indented block.
  if (!ranges.IsValid()) return;
  writer.WriteText(title);
  writer.NewLine();
  writer.BeginIndent();
  for (; ranges.IsValid(); ++ranges) {
    writer.WriteText(ranges->first + " to " + ranges->second);
    writer.NewLine();
  }
  writer.EndIndent();
}

void WriteDefaults(const ZQParameter& parameter, ZQWriter& writer) {
  // A second default means a list, written one per line; a single default goes on the Default line
  // itself.
  if (parameter.HasDefault(1)) {
    writer.WriteText("Default is a list :");
    writer.NewLine();
    writer.BeginIndent();
    for (unsigned i = 0; parameter.HasDefault(i); ++i) {
      writer.WriteText(ZQQuoteIfBlank(parameter.GetDefault(i)));
      writer.NewLine();
    }
    writer.EndIndent();
  } else if (parameter.HasDefault(0)) {
    writer.WriteText("Default : " + ZQQuoteIfBlank(parameter.GetDefault(0)));
    writer.NewLine();
  } else {
    writer.WriteText("Default : (parameter does not have a default)");
    writer.NewLine();
  }
}

// Writes the category's own parameters with `parameter_line`, and below them
// every child category for which the tree holds a parameter accepted by
// `listed`, each under its heading and a block deeper.
template <class Listed, class ParameterLine>
void WriteSettingsTree(const ZQInterface& category, ZQWriter& writer, const char* heading_separator,
                       Listed&& listed, ParameterLine&& parameter_line) {
  const auto holding = ZQCategoriesHolding(category, listed);
  // The set is computed once for the whole tree; keep only looks each child up in it.
  auto keep = [&](const ZQInterface& child) { return holding.count(&child) != 0; };
  auto enter = [&](const ZQInterface& current, unsigned depth) {
    // Depth 0 is the category itself: its parameters come first with no heading, and only deeper
    // categories open a block, which leave closes at the same depth.
    if (depth != 0) {
      writer.NewLine();
      writer.WriteText("#" + current.GetName() + heading_separator + current.GetBrief());
      writer.NewLine();
      writer.BeginBlock();
    }
    // Every parameter the category yields goes to parameter_line, which drops those it does not
    // print.
    ZQIterHolder<const ZQParameter> own(current.GetParameters(false));
    for (; own.IsValid(); ++own) parameter_line(*own);
  };
  auto leave = [&](const ZQInterface&, unsigned depth, std::size_t) {
    if (depth != 0) writer.EndBlock();
  };
  ZQWalkCategoryTree(category, keep, enter, leave);
}

}  // namespace

bool ZQWriteParameterHelp(const ZQParameter* parameter, ZQPlatform::zqostream& out) {
  ZQTextWriter writer;
  writer.SetStream(out);
  // Blank line separating the detail from whatever precedes it on the stream.
  writer.WriteLine("");
  const bool result = ZQWriteParameterDetail(parameter, writer);
  writer.Flush();
  return result;
}

bool ZQWriteParameterDetail(const ZQParameter* parameter, ZQWriter& writer) {
  // A null parameter returns before the heading, so nothing at all is written.
  if (parameter == nullptr) return false;
  const ZQParameter& p = *parameter;
  writer.WriteText("Contents of parameter ");
  writer.WriteHeading(p.GetName());
  writer.NewLine();
  writer.BeginIndent();

  {
    ZQIterHolder<const std::string> aliases(p.GetAliases());
    if (aliases.IsValid()) {
      writer.WriteText("Aliases : ");
      // Each alias is followed by two blanks, the last one included.
      for (; aliases.IsValid(); ++aliases) writer.WriteText(*aliases + "  ");
      writer.NewLine();
    }
  }
  writer.WriteText("Type : " + p.GetTypeName());
  writer.NewLine();
  writer.WriteText("Allow list : " + ZQPlatform::ZQBoolToString(p.IsList()));
  writer.NewLine();
  WriteDefaults(p, writer);
  if (p.GetKeyless() != 0) {
    writer.WriteText("Keyless : " + std::to_string(p.GetKeyless()));
    writer.NewLine();
  }
  // Any other visibility code writes no text, yet the NewLine below still ends an empty line.
  switch (p.GetVisibility()) {
    case 0:
      writer.WriteText("Simple : true");
      break;
    case 1:
      writer.WriteText("Simple : false");
      break;
    case kHidden:
      writer.WriteText("Hidden flag");
      break;
    default:
      break;
  }
  writer.NewLine();
  writer.WriteText(std::string("Required : ") + (p.IsRequired() ? "true" : "false"));
  writer.NewLine();
  WriteValuesLine(writer, "Legal values :", p.GetLegalValues());
  WriteRanges(writer, "Legal ranges :", p.GetLegalRanges());
  WriteValuesLine(writer, "Illegal values :", p.GetIllegalValues());
  WriteRanges(writer, "Illegal ranges :", p.GetIllegalRanges());
  const std::string brief = p.GetBrief();
  writer.WriteText(brief.empty() ? std::string("Brief : (No brief description)") : "Brief : " + brief);
  writer.NewLine();
  {
    ZQIterHolder<const std::string> lines(p.GetDetailLines());
    if (lines.IsValid()) {
      writer.WriteText("Detail");
      writer.NewLine();
      writer.BeginIndent();
      for (; lines.IsValid(); ++lines) {
        writer.WriteText(*lines);
        writer.NewLine();
      }
      writer.EndIndent();
    }
  }
  writer.EndIndent();
  return true;
}

bool ZQWriteDefaultSettings(const ZQInterface& itf, ZQPlatform::zqostream& out) {
  ZQTextWriter writer;
  writer.SetStream(out);
  writer.WriteLine("#Default settings");
  writer.BeginIndent();
  // One level in, so every default line sits under the title.
  ZQWriteCategoryDefaults(itf, writer);
  writer.EndIndent();
  writer.Flush();
  return true;
}

bool ZQWriteCategoryDefaults(const ZQInterface& category, ZQWriter& writer) {
  // The same predicate filters the tree and the lines, so hidden parameters neither print nor keep
  // a category heading alive.
  auto visible = [](const ZQParameter& parameter) { return parameter.GetVisibility() != kHidden; };
  auto line = [&](const ZQParameter& parameter) {
    if (!visible(parameter)) return;
    // A visible parameter without defaults is still shown, but as a comment, so reading the text
    // back as a parameter file sets nothing for it.
    if (parameter.HasDefault(0))
      writer.WriteText(parameter.GetName() + " " + JoinedDefaults(parameter));
    else
      writer.WriteText("#" + parameter.GetName() + " : (no default setting)");
    writer.NewLine();
  };
  WriteSettingsTree(category, writer, " ", visible, line);
  return true;
}

bool ZQWriteInterfaceSettings(const ZQInterface& itf, ZQPlatform::zqostream& out, bool includeUnset) {
  ZQTextWriter writer;
  writer.SetStream(out);
  writer.WriteLine("#Interface settings");
  const bool result = ZQWriteCategorySettings(itf, writer, includeUnset);
  writer.Flush();
  return result;
}

bool ZQWriteCategorySettings(const ZQInterface& category, ZQWriter& writer, bool includeUnset) {
  auto listed = [includeUnset](const ZQParameter& parameter) {
    // A value lists a parameter even when hidden; without one it counts only with includeUnset and
    // when not hidden.
    return parameter.HasValue(0) || (includeUnset && parameter.GetVisibility() != kHidden);
  };
  auto line = [&](const ZQParameter& parameter) {
    // Same cases as listed, in the same order; unset parameters become comments so the output
    // stays readable as a parameter file.
    if (parameter.HasValue(0)) {
      writer.WriteText(parameter.GetName() + "  " + JoinedValues(parameter));
    } else if (includeUnset && parameter.GetVisibility() != kHidden) {
      if (parameter.HasDefault(0))
        writer.WriteText("#" + parameter.GetName() + "  " + JoinedDefaults(parameter));
      else
        writer.WriteText("#" + parameter.GetName() + " (Not set, no default)");
    } else {
      // Neither case applies: no text and no line end.
      return;
    }
    writer.NewLine();
  };
  WriteSettingsTree(category, writer, " : ", listed, line);
  return true;
}

}  // namespace ZQSystem
