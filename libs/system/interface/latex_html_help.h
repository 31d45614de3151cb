#pragma once
// Help for documents outside the terminal: one parameter as LaTeX, and the
// whole interface as one HTML page.
//
// Texts are written as they are stored: nothing is escaped for LaTeX or
// HTML. On the HTML page every word of a brief, a detail line or a list that
// equals the name of a category or a parameter (same bytes, case
// significant) links to that name's section.

#include <set>
#include <string>

#include "platform/stream.h"
#include "system/interface/interface.h"
#include "system/interface/parameter.h"

namespace ZQSystem {

// The names that the page links: every category and parameter name.
using ZQHtmlLinkNames = std::set<std::string>;

// "\item[\code{<name>}] <brief>" and a description list of the parameter's
// aliases, type, defaults, legal and illegal values and ranges, then its
// detail lines. The item for illegal values is labelled "Illegal Value", or
// "Illegal Values" for more than one, as the legal values are. True.
bool ZQWriteLatexHelp(const ZQParameter& parameter, ZQPlatform::zqostream& out);

// The whole page: title, the parameter list of the interface, then a section
// per category and per parameter. The title reads "Help for <program>" (its
// first character upper case) with " version <version>" when the version
// text is not empty; no title for an empty program name. A name shared by
// two categories or parameters is warned about and the page written all the
// same. True.
bool ZQWriteHtmlHelp(const ZQInterface& itf, ZQPlatform::zqostream& out, const std::string& program,
                     const std::string& version);
// The category's visible parameters (simple ones in bold, defaults in
// parentheses) and, below them, every child category with its list, each
// level in a blockquote. True.
bool ZQWriteHtmlParameterList(const ZQInterface& category, ZQPlatform::zqostream& out,
                              const ZQHtmlLinkNames& linkNames);
// The section of the category (none for a category without parent), the
// sections of its parameters, hidden ones included, then those of its
// children and their subtrees. True.
bool ZQWriteHtmlCategory(const ZQInterface& category, ZQPlatform::zqostream& out, const ZQHtmlLinkNames& linkNames);
// The section of one parameter held by the category. True.
bool ZQWriteHtmlParameter(const ZQParameter& parameter, ZQPlatform::zqostream& out, const ZQHtmlLinkNames& linkNames,
                          const ZQInterface& category);
// <a name="<name>"><name></a>
bool ZQWriteHtmlAnchor(const std::string& name, ZQPlatform::zqostream& out);
// <a href=#<name>><name></a>
bool ZQWriteHtmlLink(const std::string& name, ZQPlatform::zqostream& out);
// The link to the word when it is a linked name, else the word.
bool ZQWriteAutoLinkedWord(const ZQHtmlLinkNames& linkNames, const std::string& word, ZQPlatform::zqostream& out);
// Each word of the text (split at blanks, tabs and line feeds) auto-linked
// and followed by a blank, then "<br>" without a line end.
bool ZQWriteAutoLinkedText(const ZQHtmlLinkNames& linkNames, const std::string& text, ZQPlatform::zqostream& out);

}  // namespace ZQSystem
