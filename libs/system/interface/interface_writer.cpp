/*
 * Writes an interface tree back out as definition text. ZQWalkCategoryTree drives the output
 * through two callbacks. Enter writes a !CATEGORY header with the category's brief and detail
 * lines, then its own parameters in sibling order as !PARAMETER blocks. Leave closes the category
 * with !END and a blank line. The receiver itself gets no header or closing line, only its
 * parameters, so its name, brief and detail are not written.
 */
#include "system/interface/interface_writer.h"

#include <string>

#include "platform/string_utils.h"
#include "system/interface/category_walk.h"
#include "system/interface/definition_language.h"
#include "system/iterator.h"

namespace ZQSystem {

namespace {

using ZQPlatform::ZQEndLine;
using ZQPlatform::zqostream;

// One line "<prefix><text>" per text of the list.
void WriteEach(zqostream& out, const char* prefix, ZQIterBase<const std::string>* iter) {
  ZQIterHolder<const std::string> texts(iter);
  for (; texts.IsValid(); ++texts) out << prefix << *texts << ZQEndLine;
}

void WriteRanges(zqostream& out, const char* prefix, ZQIterBase<const ZQParameterRange>* iter) {
  ZQIterHolder<const ZQParameterRange> ranges(iter);
  for (; ranges.IsValid(); ++ranges) out << prefix << ranges->first << " " << ranges->second << ZQEndLine;
}

// The keyword line and every detail line after four blanks; nothing when
// there is no detail line.
void WriteDetail(zqostream& out, const char* keyword, ZQIterBase<const std::string>* iter) {
  ZQIterHolder<const std::string> lines(iter);
  if (!lines.IsValid()) return;
  out << keyword << ZQEndLine;
  for (; lines.IsValid(); ++lines) out << "    " << *lines << ZQEndLine;
}

void WriteParameterBlock(const ZQParameter& p, zqostream& out) {
  out << "!PARAMETER " << p.GetName() << " " << p.GetOrder() << ZQEndLine;
  out << "  !TYPE " << p.GetTypeName() << ZQEndLine;
  out << "  !LIST " << ZQPlatform::ZQBoolToString(p.IsList()) << ZQEndLine;
  WriteEach(out, "  !ALIAS ", p.GetAliases());
  // Defaults are written from index 0 up to the first index without one, so a default after a gap
  // is not written.
  for (unsigned i = 0; p.HasDefault(i); ++i) out << "  !DEFAULT " << ZQQuoteIfBlank(p.GetDefault(i)) << ZQEndLine;
  out << "  !REQUIRED " << ZQPlatform::ZQBoolToString(p.IsRequired()) << ZQEndLine;
  // Visibility 0 and 1 become the !SIMPLE flag and 2 becomes !VISIBILITY hidden; any other value
  // writes neither line.
  switch (p.GetVisibility()) {
    case 0:
      out << "  !SIMPLE true" << ZQEndLine;
      break;
    case 1:
      out << "  !SIMPLE false" << ZQEndLine;
      break;
    case 2:
      out << "  !VISIBILITY hidden" << ZQEndLine;
      break;
    default:
      break;
  }
  // A keyless number of 0 is left out, as are an empty element, command and brief below.
  if (p.GetKeyless() != 0) out << "  !KEYLESS " << p.GetKeyless() << ZQEndLine;
  WriteEach(out, "  !LEGAL_VALUE ", p.GetLegalValues());
  WriteEach(out, "  !ILLEGAL_VALUE ", p.GetIllegalValues());
  WriteRanges(out, "  !LEGAL_RANGE ", p.GetLegalRanges());
  WriteRanges(out, "  !ILLEGAL_RANGE ", p.GetIllegalRanges());
  const std::string element = p.GetElement();
  if (!element.empty()) out << "  !ELEMENT " << element << ZQEndLine;
  const std::string command = p.GetCommand();
  if (!command.empty()) out << "  !COMMAND " << command << ZQEndLine;
  const std::string brief = p.GetBrief();
  if (!brief.empty()) out << "  !BRIEF " << brief << ZQEndLine;
  WriteDetail(out, "  !DETAIL", p.GetDetailLines());
  out << "!END" << ZQEndLine;
}

}  // namespace

bool ZQWriteInterfaceDefinition(const ZQInterface& category, zqostream& out) {
  // Returns true for every category.
  auto all = [](const ZQInterface&) { return true; };
  auto enter = [&out](const ZQInterface& current, unsigned depth) {
    // Depth 0 is the receiver, which gets no !CATEGORY line. For the others the order follows the
    // quoted name after two blanks.
    if (depth != 0) {
      out << ZQEndLine;
      out << "!CATEGORY \"" << current.GetName() << "\"  " << current.GetOrder() << ZQEndLine;
      const std::string brief = current.GetBrief();
      if (!brief.empty()) out << "  !BRIEF " << brief << ZQEndLine;
      WriteDetail(out, "!DETAIL", current.GetDetailLines());
    }
    ZQIterHolder<const ZQParameter> own(current.GetParameters(false));
    for (; own.IsValid(); ++own) WriteParameterBlock(*own, out);
  };
  auto leave = [&out](const ZQInterface&, unsigned depth, std::size_t) {
    // This mirrors enter: only categories below the receiver get a closing !END.
    if (depth == 0) return;
    out << "!END" << ZQEndLine;
    out << ZQEndLine;
  };
  ZQWalkCategoryTree(category, all, enter, leave);
  return true;
}

}  // namespace ZQSystem
