/*
 * Writes help text to a stream that is not owned, keeping line ends pending. NewLine and WriteRule
 * only count them, WriteText writes them with indentation before its text, and Flush writes them
 * bare. BeginIndent and EndIndent move a level that WriteText and WriteRule read. Blocks are
 * indents, and headings are plain text.
 */
#include "system/interface/text_writer.h"

#include "platform/standard_streams.h"
#include "system/error_handler.h"

namespace ZQSystem {

namespace {

// The width of a rule at level 0.
constexpr uint64_t kRuleWidth = 80;

}  // namespace

ZQWriter::~ZQWriter() = default;

// The two-blank unit is what BeginIndent writes and what narrows a rule, while WriteText indents
// with four blanks per level.
ZQTextWriter::ZQTextWriter() : m_stream(&ZQPlatform::zqstdout), m_indentUnit("  ") {}

ZQTextWriter::~ZQTextWriter() = default;

bool ZQTextWriter::WriteLine(const std::string& text) {
  *m_stream << text << ZQPlatform::ZQEndLine;
  return true;
}

bool ZQTextWriter::Flush() {
  // The pending count ends at zero, so a later WriteText adds no extra line ends.
  for (; m_pendingNewLines != 0; --m_pendingNewLines) *m_stream << ZQPlatform::ZQEndLine;
  return true;
}

bool ZQTextWriter::BeginIndent() {
  *m_stream << m_indentUnit;
  ++m_indentLevel;
  return true;
}

bool ZQTextWriter::EndIndent() {
  // The level never goes below zero, and an unmatched EndIndent changes nothing.
  if (m_indentLevel == 0) {
    ZQGlobalErrorHandler.Warning(std::string("Too Many EndIndents"));
    return false;
  }
  --m_indentLevel;
  return true;
}

bool ZQTextWriter::Reserved1() { return true; }
bool ZQTextWriter::Reserved2() { return true; }
bool ZQTextWriter::Reserved3() { return true; }
bool ZQTextWriter::Reserved4() { return true; }

bool ZQTextWriter::BeginBlock() { return BeginIndent(); }

bool ZQTextWriter::EndBlock() { return EndIndent(); }

bool ZQTextWriter::NewLine() {
  ++m_pendingNewLines;
  return true;
}

bool ZQTextWriter::WriteRule() {
  // In 64 bits the indentation cannot wrap around; past 40 levels it is wider
  // than the rule and the rule is empty.
  const uint64_t indent = static_cast<uint64_t>(m_indentUnit.size()) * m_indentLevel;
  // At level 3 the indent is 2 × 3 = 6, so the rule has 74 hyphens.
  if (indent < kRuleWidth) *m_stream << std::string(static_cast<size_t>(kRuleWidth - indent), '-');
  return NewLine();
}

bool ZQTextWriter::WriteHeading(const std::string& text) { return WriteText(text); }

bool ZQTextWriter::WriteSubheading(const std::string& text) { return WriteText(text); }

bool ZQTextWriter::WriteText(const std::string& text) {
  for (; m_pendingNewLines != 0; --m_pendingNewLines) {
    *m_stream << ZQPlatform::ZQEndLine;
    // Every pending end gets the indentation, so the blank lines between texts also carry blanks.
    for (uint32_t level = 0; level < m_indentLevel; ++level) *m_stream << "    ";
  }
  *m_stream << text;
  return true;
}

}  // namespace ZQSystem
