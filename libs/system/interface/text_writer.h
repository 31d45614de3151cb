#pragma once
// Line-oriented writers of the help texts.
//
// ZQWriter is the abstract writer; ZQTextWriter writes plain text with
// indentation onto an output stream. Line ends are deferred: NewLine only
// counts a pending line end, and the next WriteText writes every pending line
// end, each followed by the indentation of the current level (four blanks per
// level), before its text. A block can therefore change the level after
// ending a line and the next line still gets the level that holds when its
// text arrives. BeginIndent writes two blanks at once, wherever the output
// stands. Every line end written flushes the stream.

#include <cstdint>
#include <string>

#include "platform/stream.h"

namespace ZQSystem {

class ZQWriter {
 public:
  ZQWriter() = default;
  ZQWriter(const ZQWriter&) = default;
  ZQWriter& operator=(const ZQWriter&) = default;

  // The text and one line end at once; pending line ends are not written.
  virtual bool WriteLine(const std::string& text) = 0;
  // Writes the pending line ends, without indentation.
  virtual bool Flush() = 0;
  virtual bool BeginIndent() = 0;
  // False (with a warning) when there is no indentation to end.
  virtual bool EndIndent() = 0;
  // Kept free for further writer kinds; write nothing.
  virtual bool Reserved1() = 0;
  virtual bool Reserved2() = 0;
  virtual bool Reserved3() = 0;
  virtual bool Reserved4() = 0;
  virtual bool BeginBlock() = 0;
  virtual bool EndBlock() = 0;
  // One more pending line end.
  virtual bool NewLine() = 0;
  // A horizontal rule as wide as the line at the current level.
  virtual bool WriteRule() = 0;
  virtual bool WriteHeading(const std::string& text) = 0;
  virtual bool WriteSubheading(const std::string& text) = 0;
  // The pending line ends with their indentation, then the text.
  virtual bool WriteText(const std::string& text) = 0;
  virtual ~ZQWriter();
};

class ZQTextWriter : public ZQWriter {
 public:
  // Writes to the process-wide standard output until SetStream; level 0,
  // nothing pending.
  ZQTextWriter();
  ZQTextWriter(const ZQTextWriter&) = default;
  ZQTextWriter& operator=(const ZQTextWriter&) = default;
  // Writes nothing: pending line ends are dropped, the stream is not closed.
  ~ZQTextWriter() override;

  // The stream is not owned; it must outlive the writer's use.
  void SetStream(ZQPlatform::zqostream& stream) { m_stream = &stream; }
  ZQPlatform::zqostream& GetStream() const { return *m_stream; }
  uint32_t GetIndentLevel() const { return m_indentLevel; }
  uint32_t GetPendingNewLines() const { return m_pendingNewLines; }

  bool WriteLine(const std::string& text) override;
  bool Flush() override;
  bool BeginIndent() override;
  bool EndIndent() override;
  bool Reserved1() override;
  bool Reserved2() override;
  bool Reserved3() override;
  bool Reserved4() override;
  bool BeginBlock() override;
  bool EndBlock() override;
  bool NewLine() override;
  // 80 hyphens less two per level (none once the level passes 40), then a
  // pending line end.
  bool WriteRule() override;
  bool WriteHeading(const std::string& text) override;
  bool WriteSubheading(const std::string& text) override;
  bool WriteText(const std::string& text) override;

 private:
  ZQPlatform::zqostream* m_stream;
  std::string m_indentUnit;
  uint32_t m_indentLevel = 0;
  uint32_t m_pendingNewLines = 0;
};

}  // namespace ZQSystem
