#pragma once
// File and parameter-file parameters. The setting texts are file names; when
// loaded, each named file is read whole into an in-memory input stream that
// the parameter owns, and those streams are the typed values. Set-tests and
// typed getters count and return streams, not names: a name that was set but
// not loaded is no value.
//
// ZQParamFileParameter behaves exactly like ZQFileParameter; the command-line
// parser recognises it by its type name and reads its streams as parameter
// files.

#include <string>
#include <vector>

#include "platform/memory_stream.h"
#include "system/interface/typed_parameter_impl.h"

namespace ZQSystem {

extern template class ZQTypedParameterImpl<ZQPlatform::zqisstream>;

class ZQFileParameter : public ZQTypedParameterImpl<ZQPlatform::zqisstream> {
 public:
  static constexpr const char* TypeName = "file";

  using Stream = ZQPlatform::zqisstream;

  // Texts and streams.
  bool ClearValues() override;
  bool ClearDefaults() override;
  // i below the number of value (default) streams.
  bool HasValue(unsigned i) const override;
  bool HasDefault(unsigned i) const override;
  // Reads each non-empty value text's file into a new stream, in order. A
  // file that cannot be opened is reported ("Unable to open file %s
  // specified by parameter %s") and ends the loading with false; the streams
  // loaded before it stay.
  bool LoadValue() override;
  // As LoadValue over the default texts, except that an empty text ends the
  // loading with true.
  bool LoadDefault() override;
  // Pattern test of the name (illegal values, then legal values); the file
  // is not opened.
  bool IsLegal(const std::string& text) const override;
  // Exact equality with one of the first names, as many as there are value
  // streams (or default streams when there is no value stream).
  bool HasSetting(const std::string& text) const override;
  std::string GetTypeName() const override;

  // Value streams then default streams, each list as a 4-byte big-endian
  // count followed by every stream's whole block as a 4-byte big-endian
  // length and the bytes.
  int WriteBinary(unsigned char* buffer, unsigned length) const override;
  int ReadBinary(const unsigned char* buffer, unsigned length) override;
  int BinarySize() const override;

  ZQParameter* Clone() const override;

  // Append (Set: replace texts and streams by) a private copy of the
  // stream's block; always true.
  bool AddTypedValue(const Stream& value) override;
  bool AddTypedDefault(const Stream& value) override;
  bool SetTypedValue(const Stream& value) override;
  bool SetTypedDefault(const Stream& value) override;
  // out becomes a copy of the i-th stream, rewound to its start; the held
  // stream never moves.
  bool GetTypedValue(Stream& out, unsigned i) const override;
  bool GetTypedDefault(Stream& out, unsigned i) const override;
  ZQIterBase<const Stream>* GetTypedValues() const override;
  ZQIterBase<const Stream>* GetTypedDefaults() const override;

  virtual int GetClassTypeId() const;
  // Every stream is legal.
  virtual bool IsLegalValue(const Stream& value) const;

 private:
  bool LoadStreams(const std::vector<std::string>& names, std::vector<Stream>& streams,
                   bool stop_at_empty, const char* short_read_message);

  std::vector<Stream> m_value_streams;
  std::vector<Stream> m_default_streams;
};

class ZQParamFileParameter final : public ZQFileParameter {
 public:
  static constexpr const char* TypeName = "param_file";
  std::string GetTypeName() const override;
  ZQParameter* Clone() const override;
  int GetClassTypeId() const override;
};

}  // namespace ZQSystem
