#include "chem/formats/sd_file.h"

#include <cstring>

#include "chem/formats/byte_order_mark.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/internal_coords.h"
#include "chem/model/mol_base.h"
#include "chem/model/tag_data.h"
#include "chem/perceive/aromaticity.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

// Data values are kept whole: real files carry value lines far beyond the
// 200 characters of the format (sequences, long SMILES, serialised data),
// and a cut value would be written back cut. The bound, on the whole value
// with its line feeds, only keeps a damaged file (no line ends, or no empty
// line to end an item) from taking all memory.
constexpr uint32_t kValueLimit = 1u << 24;

// The data value written so that reading it again gives the same lines: a
// later line that is empty or starts with '>' or '$', and any line starting
// with "$$$$", would end the item or the record, so it gets one leading blank.
void AppendValue(std::string& text, const std::string& value) {
  size_t start = 0;
  bool first = true;
  for (;;) {
    const size_t end = value.find('\n', start);
    const size_t length = (end == std::string::npos ? value.size() : end) - start;
    const char* line = value.data() + start;
    const bool recordEnd = length >= 4 && std::strncmp(line, "$$$$", 4) == 0;
    const bool itemEnd = !first && (length == 0 || line[0] == '>' || line[0] == '$');
    if (recordEnd || itemEnd) text += ' ';
    text.append(line, length);
    text += '\n';
    if (end == std::string::npos) break;
    start = end + 1;
    first = false;
  }
}

bool ReadComponent(ZQPlatform::zqistream& in, ZQMolBase& mol, const char* titleTag, bool query, unsigned part,
                   bool expandComment, bool& ok) {
  std::string line;
  if (!in.ReadLine(line, 80)) return false;  // name line
  if (!in.ReadLine(line, 80)) return false;
  ZQExpandMDLTabs(line);
  if (line.size() > 21) {
    if (line[20] == '3') mol.SetDimension(3);
    else if (line[20] == '2') mol.SetDimension(2);
  }
  if (!in.ReadLine(line, 80)) return false;
  if (expandComment) ZQExpandMDLTabs(line);
  if (!line.empty()) ZQSetMolComment(mol, line);
  if (!ZQReadMDLConnectionTable(in, mol, titleTag, part, query)) ok = false;
  return true;
}

// The value lines of one data item, up to and including the line that ends
// it; lastLine is where its last line starts, cut whether it was cut at the
// bound. False when the stream fails inside the item.
bool ReadItemValue(ZQPlatform::zqistream& in, std::string& value, std::string& line, size_t& lastLine,
                   bool& cut) {
  if (!in.ReadLine(value, kValueLimit)) return false;
  lastLine = 0;
  cut = value.size() >= kValueLimit;
  for (;;) {
    const int next = in.PeekByte();
    // The data may end right after a value line (no empty line and no
    // "$$$$" after the last record): the value is complete all the same.
    if (next < 0) break;
    if (next == '\r' || next == '\n') {
      if (!in.SkipToNextLine()) return false;
      break;
    }
    if (next == '>' || next == '$') break;
    if (value.size() + 1 >= kValueLimit) {
      // The value is full: the rest of its lines are passed over.
      cut = true;
      in.SkipToNextLine();
      continue;
    }
    const uint32_t room = kValueLimit - static_cast<uint32_t>(value.size()) - 1;
    if (!in.ReadLine(line, room)) return false;
    if (line.size() >= room) cut = true;
    // A line of blanks right before the next item, "$$$$" or the end of the
    // data ends the item like an empty line: files whose lines carry
    // trailing blanks have them on the empty lines too. Elsewhere it is a
    // line of the value (the writer marks an empty line inside a value with
    // one blank).
    if (ZQIsBlankLine(line)) {
      const int after = in.PeekByte();
      if (after < 0 || after == '>' || after == '$') break;
    }
    value += '\n';
    lastLine = value.size();
    value += line;
  }
  return true;
}

}  // namespace

bool ZQSkipToMDLRecordStart(ZQPlatform::zqistream& in) {
  char line[7];
  while (in.ReadLine(line, 6)) {
    if (std::strncmp(line, "$MOL", 4) == 0 || std::strncmp(line, "$$$$", 4) == 0 ||
        std::strncmp(line, "$MFMT", 5) == 0)
      return true;
  }
  return false;
}

bool ZQIsBlankLine(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

bool ZQReadSDDataItem(ZQPlatform::zqistream& in, const char* header, ZQMolBase& mol, const char* titleTag) {
  std::string value, line;
  size_t lastLine = 0;
  bool cut = false;
  if (!ReadItemValue(in, value, line, lastLine, cut)) return false;
  const char* open = std::strchr(header, '<');
  if (!open) return true;
  const char* close = std::strrchr(open + 1, '>');
  if (!close) return true;
  const std::string tag(open + 1, close);
  if (cut)
    ZQSystem::ZQGlobalErrorHandler.Warning("SD data item <%s> of \"%s\" is cut at %u bytes.",
                                           ZQSystem::ZQMessageText(tag).c_str(),
                                           ZQSystem::ZQMessageText(mol.GetTitle()).c_str(), kValueLimit);
  ZQAddSDData(mol, tag, value);
  if (titleTag && *titleTag && tag == titleTag) mol.SetTitle(value.substr(lastLine));
  return true;
}

bool ZQSkipSDDataItem(ZQPlatform::zqistream& in, std::string& value, std::string& line) {
  size_t lastLine = 0;
  bool cut = false;
  return ReadItemValue(in, value, line, lastLine, cut);
}

void ZQWriteSDData(std::string& text, const ZQMolBase& mol) {
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(mol)); !p.AtEnd(); ++p) {
    text += "> <";
    for (char c : p->first) text += (c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
    text += ">\n";
    if (!p->second.empty()) AppendValue(text, p->second);
    text += '\n';
  }
  text += "$$$$\n";
}

bool ZQReadRXNFile(ZQPlatform::zqistream& in, ZQMolBase& mol, const char* titleTag, bool query) {
  std::string line;
  const int64_t start = in.Tell();
  if (!in.ReadLine(line, 80)) return false;
  ZQStripByteOrderMark(line, start);
  if (line.compare(0, 4, "$RXN") != 0) {
    ZQSystem::ZQGlobalErrorHandler.Warning(std::string("file does not appear to be RXN format"));
    return false;
  }
  for (int i = 2; i <= 5; ++i)
    if (!in.ReadLine(line, 80)) return false;
  ZQExpandMDLTabs(line);
  char field[6];
  for (size_t i = 0; i < 6; ++i) field[i] = i < line.size() ? line[i] : ' ';
  const int reactants = ZQMDLFixedInt(field, 3);
  const int products = ZQMDLFixedInt(field + 3, 3);
  if (!in.ReadLine(line, 80)) return false;  // the first "$MOL"
  bool ok = true;
  for (int i = 0; i < reactants; ++i)
    if (!ReadComponent(in, mol, titleTag, query, 1, false, ok)) return false;
  for (int i = 0; i < products; ++i)
    if (!ReadComponent(in, mol, titleTag, query, 3, true, ok)) return false;
  mol.MarkReaction(true);
  if (mol.GetDimension() == 0) ZQDimensionFromCoordinates(mol);
  return ok;
}

bool ZQReadRXNFile(zqmolistream& in, ZQMolBase& mol, const char* titleTag, bool query) {
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  return stream && ZQReadRXNFile(*stream, mol, titleTag, query);
}

bool ZQReadRXNMol(zqmolistream& in, ZQMolBase& mol) {
  const bool ok = ZQReadRXNFile(in, mol, nullptr, true);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
  return ok;
}

}  // namespace ROVeza
