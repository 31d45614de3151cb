/*
 * Writes interface help in two forms: one parameter as a LaTeX description list, and the whole
 * interface as one HTML page. ZQWriteHtmlHelp first gathers the category and parameter names into
 * the link set. It then writes the page head, the parameter list from ZQWriteHtmlParameterList and
 * the sections from ZQWriteHtmlCategory, and both of these walk the category tree with
 * ZQWalkCategoryTree. Briefs, detail lines and name lists pass through ZQWriteAutoLinkedWord or
 * ZQWriteAutoLinkedText, which turn names from the set into links to the anchors that
 * WriteSectionHead places.
 */
#include "system/interface/latex_html_help.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/string_utils.h"
#include "system/error_handler.h"
#include "system/interface/category_walk.h"
#include "system/iterator.h"

namespace ZQSystem {

namespace {

using ZQPlatform::ZQEndLine;
using ZQPlatform::zqostream;

// Visibility value that the parameter list and the category sections skip; such a parameter still
// gets its own section, which says it is hidden, while 0 is written as simple and 1 as not simple.
constexpr int kHidden = 2;

// The holder takes over the new iterator, so each call needs a fresh iterator that is not used
// afterwards.
std::vector<std::string> TextsOf(ZQIterBase<const std::string>* iter) {
  ZQIterHolder<const std::string> texts(iter);
  std::vector<std::string> out;
  for (; texts.IsValid(); ++texts) out.push_back(*texts);
  return out;
}

std::vector<std::string> RangesOf(ZQIterBase<const ZQParameterRange>* iter) {
  ZQIterHolder<const ZQParameterRange> ranges(iter);
  std::vector<std::string> out;
  // Ends are written as stored, not interpreted: the pair ("0", "inf") gives "(0 to inf)".
  for (; ranges.IsValid(); ++ranges) out.push_back("(" + ranges->first + " to " + ranges->second + ")");
  return out;
}

// Elements joined as a list in prose: "a", "a and b", "a, b and c".
std::string JoinedAsList(const std::vector<std::string>& items) {
  const size_t n = items.size();
  std::string text;
  // For n = 3: j = 1 appends ", " because 2 < 3, j = 2 appends " and " because 3 is not below 3
  // but 2 is, and j = 3 appends nothing; n = 0 leaves the text empty.
  for (size_t j = 1; j <= n; ++j) {
    text += items[j - 1];
    if (j + 1 < n)
      text += ", ";
    else if (j < n)
      text += " and ";
  }
  return text;
}

// An empty line, then the item labelled in the singular or the plural with
// the items joined as a list; nothing for no items.
void WriteLatexListItem(zqostream& out, const char* singular, const char* plural,
                        const std::vector<std::string>& items) {
  if (items.empty()) return;
  out << ZQEndLine << "\\item[\\code{" << (items.size() == 1 ? singular : plural) << "}] " << JoinedAsList(items)
      << ZQEndLine;
}

void WriteHtmlRanges(zqostream& out, const char* title, ZQIterBase<const ZQParameterRange>* iter) {
  ZQIterHolder<const ZQParameterRange> ranges(iter);
  // An empty list writes nothing, not even its title.
  if (!ranges.IsValid()) return;
  out << title << ZQEndLine << "<blockquote>" << ZQEndLine;
  for (; ranges.IsValid(); ++ranges) out << ranges->first << " to " << ranges->second << "<br>" << ZQEndLine;
  out << "</blockquote>" << ZQEndLine;
}

void WriteHtmlValues(zqostream& out, const char* title, ZQIterBase<const std::string>* iter) {
  ZQIterHolder<const std::string> values(iter);
  if (!values.IsValid()) return;
  out << title;
  for (; values.IsValid(); ++values) out << " " << *values;
  out << "<br>" << ZQEndLine;
}

void WriteHtmlDetail(zqostream& out, const ZQHtmlLinkNames& linkNames, ZQIterBase<const std::string>* iter) {
  ZQIterHolder<const std::string> lines(iter);
  if (!lines.IsValid()) return;
  out << "<u> Detailed description</u><br>" << ZQEndLine << "<blockquote>" << ZQEndLine;
  for (; lines.IsValid(); ++lines) {
    // Each line is auto-linked on its own, so a name split over two lines is not linked.
    ZQWriteAutoLinkedText(linkNames, *lines, out);
    out << ZQEndLine;
  }
  out << "</blockquote>" << ZQEndLine;
}

void WriteSectionHead(zqostream& out, const char* kind, const std::string& name) {
  out << "<hr>" << ZQEndLine << "<font size=\"4\"><u>" << ZQEndLine << kind << ZQEndLine;
  // The anchor carries the name, so every ZQWriteHtmlLink to that name jumps to this heading.
  ZQWriteHtmlAnchor(name, out);
  out << "</font></u><br>" << ZQEndLine << "<blockquote>" << ZQEndLine;
}

void WriteSectionFoot(zqostream& out) {
  // Closes the blockquote opened by WriteSectionHead, after a link back to the top anchor of the
  // page.
  out << "<br><a href=#top_of_file>Top</a>"
      << "</blockquote>" << ZQEndLine;
}

// The section of one category (not the root): its heading, parameters,
// children, parent, brief and detail lines.
void WriteCategorySection(const ZQInterface& category, zqostream& out, const ZQHtmlLinkNames& linkNames) {
  WriteSectionHead(out, "Category : ", category.GetName());
  {
    ZQIterHolder<const ZQParameter> own(category.GetParameters(false));
    bool any = false;
    for (; own.IsValid(); ++own) {
      if (own->GetVisibility() == kHidden) continue;
      // The label is written only before the first visible parameter, so a category whose
      // parameters are all hidden gets no Parameters line.
      if (!any) out << "Parameters : ";
      any = true;
      ZQWriteAutoLinkedWord(linkNames, own->GetName(), out);
      out << "   ";
    }
    if (any) out << "<br>" << ZQEndLine;
  }
  {
    ZQIterHolder<const ZQInterface> children(category.GetCategories(false));
    if (children.IsValid()) {
      out << "Child Categories : ";
      for (; children.IsValid(); ++children) {
        ZQWriteAutoLinkedWord(linkNames, children->GetName(), out);
        out << "   ";
      }
      out << "<br>" << ZQEndLine;
    }
  }
  out << "Parent Category : ";
  // GetParent is dereferenced without a test, so this needs a parent; ZQWriteHtmlCategory calls it
  // only then. A parent with an empty name is shown as a link to the top of the page.
  const std::string parent = category.GetParent()->GetName();
  if (parent.empty())
    out << "<a href=#top_of_file>Top level</a>";
  else
    ZQWriteAutoLinkedWord(linkNames, parent, out);
  out << "<br>" << ZQEndLine;
  const std::string brief = category.GetBrief();
  // The label goes through the auto-linker together with the brief, and the line ends with the
  // "<br>" that ZQWriteAutoLinkedText adds.
  if (!brief.empty()) ZQWriteAutoLinkedText(linkNames, "Brief : " + brief, out);
  WriteHtmlDetail(out, linkNames, category.GetDetailLines());
  WriteSectionFoot(out);
}

}  // namespace

bool ZQWriteLatexHelp(const ZQParameter& parameter, zqostream& out) {
  out << ZQEndLine << "\\item[\\code{" << parameter.GetName() << "}] " << parameter.GetBrief() << ZQEndLine;
  out << ZQEndLine << "\\begin{description}" << ZQEndLine;
  WriteLatexListItem(out, "Alias", "Aliases", TextsOf(parameter.GetAliases()));
  out << ZQEndLine << "\\item[\\code{Type}] " << parameter.GetTypeName() << ZQEndLine;
  // HasDefault tests the typed defaults while GetDefault reads the texts, so only loaded defaults
  // are listed. With two loaded defaults the loop writes items for i = 0 and i = 1 and stops at i
  // = 2.
  if (!parameter.HasDefault(0)) {
    out << ZQEndLine << "\\item[\\code{Default}] No default" << ZQEndLine;
  } else {
    for (unsigned i = 0; parameter.HasDefault(i); ++i)
      out << ZQEndLine << "\\item[\\code{Default}] " << parameter.GetDefault(i) << ZQEndLine;
  }
  WriteLatexListItem(out, "Legal Value", "Legal Values", TextsOf(parameter.GetLegalValues()));
  WriteLatexListItem(out, "Illegal Value", "Illegal Values", TextsOf(parameter.GetIllegalValues()));
  WriteLatexListItem(out, "LegalRange", "LegalRanges", RangesOf(parameter.GetLegalRanges()));
  WriteLatexListItem(out, "IllegalRange", "IllegalRanges", RangesOf(parameter.GetIllegalRanges()));
  out << ZQEndLine << "\\end{description}" << ZQEndLine << ZQEndLine;
  // Detail lines follow the list as plain text, one per output line.
  for (const std::string& line : TextsOf(parameter.GetDetailLines())) out << line << ZQEndLine;
  out << ZQEndLine;
  return true;
}

bool ZQWriteHtmlHelp(const ZQInterface& itf, zqostream& out, const std::string& program, const std::string& version) {
  ZQHtmlLinkNames linkNames;
  {
    ZQIterHolder<const ZQInterface> categories(itf.GetCategories(true));
    // insert returns false in .second for a name already in the set. A repeated name, including a
    // category and a parameter that share one, only warns, and the page is still written.
    for (; categories.IsValid(); ++categories)
      if (!linkNames.insert(categories->GetName()).second)
        ZQGlobalErrorHandler.Warning(std::string("Problem with interface auto-links in html file"));
    ZQIterHolder<const ZQParameter> parameters(itf.GetParameters(true));
    for (; parameters.IsValid(); ++parameters)
      if (!linkNames.insert(parameters->GetName()).second)
        ZQGlobalErrorHandler.Warning(std::string("Problem with parameter auto-links in html file"));
  }

  std::string name = program;
  // Only the first character is raised, passed as unsigned char so that bytes above 127 never
  // reach toupper as negative values: "solver" becomes "Solver".
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));

  out << "<html>" << ZQEndLine << "<head>" << ZQEndLine;
  if (!name.empty()) {
    out << "<title> Help for " << name;
    if (!version.empty()) out << " version " << version << ZQEndLine;
    out << "</title>" << ZQEndLine;
  }
  out << "</head>" << ZQEndLine << "<body>" << ZQEndLine;
  out << "<a name=\"top_of_file\"></a>"
      << "<font size=\"6\">" << ZQEndLine;
  if (!name.empty()) {
    out << "Help for " << name;
    if (!version.empty()) out << " version " << version << ZQEndLine;
  }
  out << "</font>" << ZQEndLine << "<hr>" << ZQEndLine;
  out << "<font size=\"5\"><b><u>Parameter list</u></b></font>"
      << " - Simple parameters are listed in boldface.  Defaults are listed in parenthesis.<br>" << ZQEndLine;
  // The list comes before the sections and uses the same link set, so its links point at anchors
  // that ZQWriteHtmlCategory writes further down.
  ZQWriteHtmlParameterList(itf, out, linkNames);
  out << "<a href=#top_of_file>Top</a> of page<br>" << ZQEndLine;
  ZQWriteHtmlCategory(itf, out, linkNames);
  out << "</body>" << ZQEndLine << "</html>" << ZQEndLine;
  return true;
}

bool ZQWriteHtmlParameterList(const ZQInterface& category, zqostream& out, const ZQHtmlLinkNames& linkNames) {
  auto all = [](const ZQInterface&) { return true; };
  // enter opens a blockquote and leave closes it, so each child's block is nested inside its
  // parent's.
  auto enter = [&](const ZQInterface& current, unsigned depth) {
    // Depth 0 is the category passed in: it gets no heading, only its parameter block.
    if (depth != 0) {
      out << "<u>";
      ZQWriteHtmlLink(current.GetName(), out);
      out << "</u>";
      const std::string brief = current.GetBrief();
      if (!brief.empty()) out << " : ";
      ZQWriteAutoLinkedText(linkNames, brief, out);
      out << ZQEndLine;
    }
    out << "<blockquote>" << ZQEndLine;
    ZQIterHolder<const ZQParameter> own(current.GetParameters(false));
    for (; own.IsValid(); ++own) {
      const ZQParameter& parameter = *own;
      const int visibility = parameter.GetVisibility();
      if (visibility == kHidden) continue;
      // Only visibility 0 is set in bold; any other visible value is plain.
      if (visibility == 0) out << "<b>";
      ZQWriteHtmlLink(parameter.GetName(), out);
      if (visibility == 0) out << "</b>";
      out << " ";
      // Defaults share one pair of parentheses, separated by blanks: loaded defaults "1" and "2"
      // give "(1 2) ".
      if (parameter.HasDefault(0)) {
        out << "(";
        for (unsigned i = 0; parameter.HasDefault(i); ++i) out << (i == 0 ? "" : " ") << parameter.GetDefault(i);
        out << ") ";
      }
      out << ": ";
      const std::string brief = parameter.GetBrief();
      if (!brief.empty())
        ZQWriteAutoLinkedText(linkNames, brief, out);
      else
        out << "No brief description available" << ZQEndLine;
      out << "<br>" << ZQEndLine;
    }
    out << "<br>" << ZQEndLine;
  };
  auto leave = [&out](const ZQInterface&, unsigned, std::size_t) { out << "</blockquote>" << ZQEndLine; };
  ZQWalkCategoryTree(category, all, enter, leave);
  return true;
}

bool ZQWriteHtmlCategory(const ZQInterface& category, zqostream& out, const ZQHtmlLinkNames& linkNames) {
  auto all = [](const ZQInterface&) { return true; };
  auto enter = [&](const ZQInterface& current, unsigned) {
    // The root of the tree has no parent and so gets no section, but its parameters still do. Each
    // category's section comes before those of its parameters.
    if (current.GetParent() != nullptr) WriteCategorySection(current, out, linkNames);
    ZQIterHolder<const ZQParameter> own(current.GetParameters(false));
    for (; own.IsValid(); ++own) ZQWriteHtmlParameter(*own, out, linkNames, current);
  };
  ZQWalkCategoryTree(category, all, enter, [](const ZQInterface&, unsigned, std::size_t) {});
  return true;
}

bool ZQWriteHtmlParameter(const ZQParameter& parameter, zqostream& out, const ZQHtmlLinkNames& linkNames,
                          const ZQInterface& category) {
  WriteSectionHead(out, "Parameter : ", parameter.GetName());
  out << "Type : " << parameter.GetTypeName() << "<br>" << ZQEndLine;
  out << "List allowed : " << ZQPlatform::ZQBoolToString(parameter.IsList()) << "<br>" << ZQEndLine;
  const std::string holder = category.GetName();
  // An empty holder name drops the Category line.
  if (!holder.empty()) {
    out << "Category : ";
    ZQWriteAutoLinkedWord(linkNames, holder, out);
    out << "<br>" << ZQEndLine;
  }
  // HasDefault(1) means at least two typed defaults, and all of them are written. Exactly one
  // gives "Default : <text>", and none gives no line.
  if (parameter.HasDefault(1)) {
    out << "Default :";
    for (unsigned i = 0; parameter.HasDefault(i); ++i) out << " " << parameter.GetDefault(i);
    out << "<br>" << ZQEndLine;
  } else if (parameter.HasDefault(0)) {
    out << "Default : " << parameter.GetDefault(0) << "<br>" << ZQEndLine;
  }
  switch (parameter.GetVisibility()) {
    case 0:
      out << "Simple : yes"
          << "<br>" << ZQEndLine;
      break;
    case 1:
      out << "Simple : no"
          << "<br>" << ZQEndLine;
      break;
    case kHidden:
      out << "Parameter is hidden <br>" << ZQEndLine;
      break;
    // Other visibility values write no line.
    default:
      break;
  }
  out << (parameter.IsRequired() ? "Required : yes" : "Required : no") << "<br>" << ZQEndLine;
  // Each of these four lists writes nothing when it is empty.
  WriteHtmlValues(out, "Legal Values :", parameter.GetLegalValues());
  WriteHtmlRanges(out, "Legal Ranges : <br>", parameter.GetLegalRanges());
  WriteHtmlValues(out, "Illegal Values :", parameter.GetIllegalValues());
  WriteHtmlRanges(out, "Illegal Ranges : <br>", parameter.GetIllegalRanges());
  const std::string brief = parameter.GetBrief();
  if (!brief.empty()) {
    ZQWriteAutoLinkedText(linkNames, "Brief : " + brief, out);
    out << ZQEndLine;
  }
  WriteHtmlDetail(out, linkNames, parameter.GetDetailLines());
  WriteSectionFoot(out);
  return true;
}

bool ZQWriteHtmlAnchor(const std::string& name, zqostream& out) {
  out << "<a name=\"" << name << "\">" << name << "</a>";
  return true;
}

bool ZQWriteHtmlLink(const std::string& name, zqostream& out) {
  out << "<a href=#" << name << ">" << name << "</a>";
  return true;
}

bool ZQWriteAutoLinkedWord(const ZQHtmlLinkNames& linkNames, const std::string& word, zqostream& out) {
  // Matching is exact, so "alpha," does not link to "alpha".
  if (linkNames.count(word) != 0)
    ZQWriteHtmlLink(word, out);
  else
    out << word;
  return true;
}

bool ZQWriteAutoLinkedText(const ZQHtmlLinkNames& linkNames, const std::string& text, zqostream& out) {
  std::vector<std::string> words;
  // The separators are not copied: each word is followed by exactly one blank, and the whole ends
  // in "<br>" without a line end.
  ZQPlatform::ZQSplitString(words, text, " \t\n");
  for (const std::string& word : words) {
    ZQWriteAutoLinkedWord(linkNames, word, out);
    out << " ";
  }
  out << "<br>";
  return true;
}

}  // namespace ZQSystem
