#pragma once
// Record tokenizers: cut the text of a molecule file into whole records, one
// molecule's worth each, without parsing them. A threaded input stream runs
// one on its reader thread and hands each record to whichever thread parses
// it, which opens a molecule stream on that record alone.
//
// Every tokenizer except the SMILES and SD ones stores each line it reads
// followed by one line feed. Lines are assembled in one work buffer that is
// reused for every record and doubled when little room is left; a record is
// copied once, into the string handed to the caller. A tokenizer decides on
// the text of a line as the line reader returns it, and stores a damaged
// line (one that held a control byte) with its control bytes, so that the
// record read alone is refused as the whole input's reading refuses it.

#include <memory>
#include <string>
#include <vector>

namespace ZQPlatform {
class zqistream;
}  // namespace ZQPlatform

namespace ROVeza {

class ZQTokenizerBase {
 public:
  ZQTokenizerBase() : m_buffer(65536, '\0') {}
  virtual ~ZQTokenizerBase() = default;
  ZQTokenizerBase(const ZQTokenizerBase&) = delete;
  ZQTokenizerBase& operator=(const ZQTokenizerBase&) = delete;

  // The next record as a new string owned by the caller; null when no record
  // is left or the input cannot be cut further.
  virtual std::string* NextRecord(ZQPlatform::zqistream& input) = 0;

 protected:
  // A line at `used` limited to `limit` characters, without a line feed.
  bool ReadRawLine(ZQPlatform::zqistream& input, size_t used, size_t limit, size_t& length);
  // Stores the line just read at `used` as the record keeps it: its text,
  // or, when it was damaged, its bytes with their control bytes. Returns
  // the length stored.
  size_t StoreLine(const ZQPlatform::zqistream& input, size_t used, size_t length);
  // Stores the line just read at `used` followed by a line feed and moves
  // `used` past it; the buffer doubles afterwards while fewer than
  // `reserve` bytes are free.
  void KeepLine(const ZQPlatform::zqistream& input, size_t& used, size_t length, size_t reserve);
  std::string* Take(size_t used) const { return new std::string(m_buffer.data(), used); }

  std::vector<char> m_buffer;
};

// SMILES lines (formats 1, 7, 10): one record per line that is not empty and
// does not start with a blank, a tab or '#'; no line end.
class ZQSMILESTokenizer : public ZQTokenizerBase {
 public:
  std::string* NextRecord(ZQPlatform::zqistream& input) override;
};

// SD and RD files (formats 2, 9, 18). Where an SD record ends depends on
// everything in it (a data item without its "$$$$" line, blank lines around
// the data, a counts line that overstates the table, a line the reader puts
// back), so the records are cut by the MDL reader itself in its record-end
// mode, which reads each record as far as reading it would without building
// the molecule; the record is the bytes it took. Reading one record alone
// then gives what reading the whole input gives it.
class ZQSDFTokenizer : public ZQTokenizerBase {
 public:
  ZQSDFTokenizer();
  ~ZQSDFTokenizer() override;
  std::string* NextRecord(ZQPlatform::zqistream& input) override;

 private:
  struct Reading;
  std::unique_ptr<Reading> m_reading;
};

// PDB (format 3), cut according to the input flavor: 0x2 at every "END"
// line, 0x4 (without 0x2) at every "ENDM" line, 0x1 at every "TER" line.
class ZQPDBTokenizer : public ZQTokenizerBase {
 public:
  explicit ZQPDBTokenizer(int flavor) : m_flavor(flavor) {}
  std::string* NextRecord(ZQPlatform::zqistream& input) override;

 private:
  int m_flavor;
};

// MOL2 (formats 4, 8): each record starts at "@<TRIPOS>MOLECULE".
class ZQMOL2Tokenizer : public ZQTokenizerBase {
 public:
  std::string* NextRecord(ZQPlatform::zqistream& input) override;
};

// XYZ (format 12): a count line, a comment line and that many atom lines.
class ZQXYZTokenizer : public ZQTokenizerBase {
 public:
  std::string* NextRecord(ZQPlatform::zqistream& input) override;
};

// MacroModel (format 16): a header line whose number (from the second
// character on) is the count of atom lines that follow.
class ZQMMODTokenizer : public ZQTokenizerBase {
 public:
  std::string* NextRecord(ZQPlatform::zqistream& input) override;
};

// The binary format 15: one tagged record (tag, size, data) copied whole.
// Sizes of 2^32 bytes or more are refused; the data are copied in pieces,
// so memory follows the bytes that actually arrive.
class ZQZQBTokenizer : public ZQTokenizerBase {
 public:
  std::string* NextRecord(ZQPlatform::zqistream& input) override;
};

// True for formats 1, 2, 3, 4, 7, 8, 9, 10, 12, 15, 16 and 18.
bool ZQFormatHasTokenizer(unsigned format);
// The tokenizer of the format (the flavor matters only for PDB), owned by the
// caller; a warning and null for a format without one.
ZQTokenizerBase* ZQMakeTokenizer(unsigned format, int flavor);

}  // namespace ROVeza
