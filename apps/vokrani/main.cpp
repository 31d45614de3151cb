// vokrani: reads molecules from a structure file (or standard input), names
// each one, and prints the names one per line or writes the molecules,
// titled with their names, to an output structure file.
//
// Names are printed through the C library's standard output, as are the
// naming traces of "-debug", so the two stay in order. Diagnostics, the
// banner and the progress dots go to standard error through the error
// handler. The exit code is 0 after a normal run or help, 1 after any fatal
// message, a bad command line or a failed write of the output. SIGPIPE keeps
// its default action, so a reader that stops early ends the program quietly.
// An output file is written under a temporary name beside it and renamed
// into place at the end; until then, exit and SIGHUP, SIGINT and SIGTERM
// remove the temporary file, and the file that was there stays as it was.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/graph_handles.h"
#include "chem/model/tag_data.h"
#include "chem/notation/chirality.h"
#include "iupac/name_structure.h"
#include "platform/replacement_file.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/interface/command_line.h"
#include "system/interface/definition_language.h"
#include "system/interface/interface.h"
#include "system/message_text.h"
#include "system/object_cache.h"
#include "system/progress_dots.h"
#include "vokrani/interface_text.h"
#include "vokrani/name_encoders.h"
#include "vokrani/name_postprocess.h"
#include "vokrani/options.h"
#include "vokrani/release_info.h"

namespace {

using ZQSystem::ZQGlobalErrorHandler;

std::string Encode(const std::string& name, unsigned charset) {
  switch (charset) {
    case ZQIUPAC::kCharsetAscii: return ZQIUPAC::EncodeNameAscii(name.c_str());
    case ZQIUPAC::kCharsetHtml: return ZQIUPAC::EncodeNameHtml(name.c_str());
    case ZQIUPAC::kCharsetUtf8: return ZQIUPAC::EncodeNameUtf8(name.c_str());
    case ZQIUPAC::kCharsetShiftJis: return ZQIUPAC::EncodeNameShiftJis(name.c_str());
    case ZQIUPAC::kCharsetEucJp: return ZQIUPAC::EncodeNameEucJp(name.c_str());
    default: return name;
  }
}

// Whether the banner is wanted: a silent parse (messages at level 1, below
// the error handler's threshold) whose only use is "-nobanner".
bool BannerWanted(int argc, char** argv) {
  ZQSystem::ZQInterface itf;
  ZQSystem::ZQConfigureFromText(itf, vokrani::kInterfaceText);
  ZQSystem::ZQParseArguments(itf, argc, argv, nullptr, 1);
  return !itf.Get<bool>("-nobanner");
}

// Whether a path names a file: "-", a bare extension (".sdf") and no path
// at all stand for the standard stream.
bool NamesFile(const std::string& path) {
  return !path.empty() && path != "-" && !ROVeza::ZQIsExtensionOnly(path.c_str());
}

// The path of an input or output as messages show it.
const char* StreamLabel(const std::string& path, const char* standardStream) {
  return NamesFile(path) ? path.c_str() : standardStream;
}

// The file a path names, or the file behind the standard stream when the
// path stands for one (a pipe or a terminal is no file); false when none.
bool IdentifyFile(const std::string& path, int standardFd, struct stat& file) {
  if (!NamesFile(path)) return ::fstat(standardFd, &file) == 0 && S_ISREG(file.st_mode);
  return ::stat(path.c_str(), &file) == 0;
}

// Whether the output is the input file, by whatever names (links, "./"
// prefixes, a redirected standard stream): opening it for writing would
// empty it before a single record was read, and appending to it would feed
// the output back in as input.
bool OutputIsInput(const std::string& outPath, const std::string& inPath) {
  struct stat out {};
  struct stat in {};
  if (!IdentifyFile(outPath, STDOUT_FILENO, out) || !IdentifyFile(inPath, STDIN_FILENO, in)) return false;
  return out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

// How a message names the record in hand: by its title in quotes, or by
// its number in the input when it has none.
std::string RecordLabel(const std::string& title, const ROVeza::zqmolistream& in) {
  if (title.empty()) return std::to_string(in.GetRecordNumber());
  return '"' + ZQSystem::ZQMessageText(title) + '"';
}

// Where the whole name is kept when the output's title line cuts it: in
// an SD file, the data item of "-tag"; in other output, nowhere.
std::string WholeNameHint(unsigned format, bool hasTag, const std::string& tag) {
  if (format != ROVeza::ZQFormatSDF) return "SD output with -tag keeps the whole name";
  if (!hasTag) return "-tag keeps the whole name";
  return "the data item <" + ZQSystem::ZQMessageText(tag) + "> keeps the whole name";
}

}  // namespace

int main(int argc, char** argv) {
  // Single-threaded, unbounded object caches without locks.
  ZQSystem::ZQSetMemPoolMode(ZQSystem::ZQMemPoolMode::UnboundedCache);

  if (BannerWanted(argc, argv)) {
    ZQGlobalErrorHandler.Info("vokrani - Structure to Name Conversion");
    ZQGlobalErrorHandler.Info("Veltrane Scientific Software");
    ZQGlobalErrorHandler.Info("   Version: %s", ZQIUPAC::ZQGetIUPACRelease());
    ZQGlobalErrorHandler.Info("     Built: %d", ZQIUPAC::ZQGetIUPACReleaseDate());
    ZQGlobalErrorHandler.Info("  Platform: %s\n", ZQIUPAC::ZQGetIUPACPlatform());
  }

  // Answers help (exit code 0) and ends a bad command line (exit code 1).
  const ZQSystem::ZQInterface itf(vokrani::kInterfaceText, argc, argv);

  const std::string languageWord = itf.Get<std::string>("-language");
  const unsigned language = ZQIUPAC::ZQGetIUPACLanguage(languageWord);
  const ZQIUPAC::StylePreset* style = ZQIUPAC::ZQGetIUPACNamStyle(itf.Get<std::string>("-style"));
  unsigned charset = ZQIUPAC::ZQGetIUPACCharset(itf.Get<std::string>("-encoding"));
  const bool debug = itf.Get<bool>("-debug");
  if (debug) ZQIUPAC::NamingDebugLevel = 1;
  const bool capitalize = itf.Get<bool>("-capitalize");
  const bool dots = itf.Get<bool>("-dots");
  const bool translate = language != ZQIUPAC::kLanguageAmerican;

  const std::string inPath = itf.Get<std::string>("-in");
  ROVeza::zqmolistream in(inPath);
  if (!in.IsValid()) ZQGlobalErrorHandler.Fatal("Unable to open %s for reading", inPath.c_str());

  ROVeza::zqmolostream out;
  const bool hasOut = itf.Has<std::string>("-out");
  const std::string outPath = hasOut ? itf.Get<std::string>("-out") : std::string();
  if (OutputIsInput(outPath, inPath))
    ZQGlobalErrorHandler.Fatal("Output file %s is the input file", StreamLabel(outPath, "standard output"));
  // A file is written under a temporary name beside it and put in its
  // place when the run is over (below), so that a run that fails leaves the
  // file that was there as it was. A device, a pipe, a read-only file and
  // a file whose directory takes no new file are written in place.
  ZQPlatform::ZQReplacementFile replacement;
  if (hasOut) {
    const int fd = NamesFile(outPath) ? replacement.Create(outPath) : -1;
    if (!out.open(outPath.c_str(), fd)) {
      replacement.Discard();
      ZQGlobalErrorHandler.Fatal("Unable to open %s for writing", outPath.c_str());
    }
  }
  const bool konsole = outPath.empty() && itf.Get<bool>("-konsole");
  if (konsole) {
    // Switches the terminal to UTF-8 until the matching sequence at the end.
    std::fputs("\033%G", stdout);
    charset = ZQIUPAC::kCharsetUtf8;
  }

  const bool hasDelim = itf.Has<std::string>("-delim");
  const std::string delim = hasDelim ? itf.Get<std::string>("-delim") : std::string();
  const bool hasTag = itf.Has<std::string>("-tag");
  const std::string tag = hasTag ? itf.Get<std::string>("-tag") : std::string();

  // The title line of the output format, when it holds less than a title.
  const std::size_t titleLine = hasOut ? ROVeza::ZQTitleLineLimit(out.GetFormat()) : 0;
  bool titleLineCutSaid = false;

  ROVeza::ZQGraphMol mol(ROVeza::ZQMolTypeDefault);
  ZQSystem::ZQProgressDots progress(10000, 200, "molecules");
  bool writeFailed = false;
  // Whether the output got anything: a writer refuses a molecule it cannot
  // write (with a warning) and writes nothing for it.
  const ZQPlatform::zqostream* outBytes = outPath.empty() ? nullptr : out.GetActiveStream();
  const int64_t outStart = outBytes ? outBytes->Tell() : 0;
  unsigned named = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    if (dots) progress.Update(1);
    if (ROVeza::ZQGeometryDimension(*mol) == 3) {
      ROVeza::ZQMarkChiralAtomsAndBonds(*mol);
      ROVeza::ZQSetBondStereoFromCoordinates(*mol, nullptr);
      ROVeza::ZQSetAtomStereoFromCoordinates(*mol);
    }
    const char* titleText = mol->GetTitle();
    const std::string title = titleText ? titleText : "";
    if (debug && !title.empty()) std::printf("%s...\n", title.c_str());

    ++named;
    std::string name = ZQIUPAC::NameStructure(*mol, style);
    if (translate) name = ZQIUPAC::TranslateNameInto(name.c_str(), language);
    if (capitalize) name = ZQIUPAC::UppercaseFirstLetter(name.c_str());
    name = Encode(name, charset);

    if (!outPath.empty()) {
      std::string text = hasDelim && !title.empty() ? title + delim + name : name;
      if (hasTag) ROVeza::ZQSetSDData(*mol, tag, text);
      mol->SetTitle(text);
      // A title holds a bounded number of characters: a longer name, or a
      // long input title before it, is cut, and every format that carries
      // the title writes it cut. Said once for the record, before any
      // warning of the writer. A format whose title line is shorter cuts
      // it to that line whatever its length: said once for the run, at the
      // first title cut, since many names are longer than such a line.
      const std::size_t kept = std::strlen(mol->GetTitle());
      const std::size_t whole = std::strlen(text.c_str());
      if (titleLine != 0) {
        if (kept > titleLine && !titleLineCutSaid) {
          titleLineCutSaid = true;
          ZQGlobalErrorHandler.Warning(
              "The title of molecule %s is cut to the %zu characters of the %s title line, and so is every "
              "longer title after it; %s.",
              RecordLabel(title, in).c_str(), titleLine, ROVeza::ZQFormatName(out.GetFormat()).c_str(),
              WholeNameHint(out.GetFormat(), hasTag, tag).c_str());
        }
      } else if (kept < whole) {
        ZQGlobalErrorHandler.Warning("The title of molecule %s is cut to %zu of its %zu characters.",
                                     RecordLabel(title, in).c_str(), kept, whole);
      }
      // The title echo and the naming traces of "-debug" sit in the C
      // library's buffer while the molecule stream writes on its own; with
      // the molecules going to standard output too ("-out -"), they are
      // flushed first so that each molecule's traces precede its record.
      if (debug) std::fflush(stdout);
      ROVeza::ZQStreamWriteMol(out, mol);
      writeFailed = out.WriteFailed();
    } else {
      std::fwrite(name.data(), 1, name.size(), stdout);
      std::fputc('\n', stdout);
      writeFailed = std::ferror(stdout) != 0;
    }
    // Output that cannot be written is not worth naming the rest for.
    if (writeFailed) break;
  }
  // Compressed input that is corrupt or cut short: the names printed are
  // those of the records before the damage, and the run does not pass for
  // a complete one.
  const bool inputDamaged = in.InputDamaged();
  const bool outputEmpty = outBytes && outBytes->Tell() == outStart && out.GetHeld() == nullptr;
  const bool wroteNothing = outputEmpty && named != 0;
  if (dots) progress.Total();
  if (konsole) std::fputs("\033%@\n", stdout);

  // The output is complete only once flushed (and, for gzip, once its member
  // is finished at close); a failed write fails the run.
  if (outPath.empty()) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) writeFailed = true;
  } else {
    out.close();
    if (out.WriteFailed()) writeFailed = true;
  }
  const bool readNothing = named == 0 && in.GetBadRecordCount() != 0;
  // The output takes the place of the file that was there when the run
  // succeeded, or when it wrote records before its input turned out
  // damaged. A run that fails having written nothing, and one whose writes
  // failed, leave that file as it was, and no file where there was none.
  if (replacement.Pending()) {
    const bool failed = writeFailed || inputDamaged || wroteNothing || readNothing;
    if (writeFailed || (failed && outputEmpty)) replacement.Discard();
    else if (!replacement.PutInPlace()) writeFailed = true;
  }
  if (writeFailed) ZQGlobalErrorHandler.Fatal("Error writing output to %s", StreamLabel(outPath, "standard output"));
  if (inputDamaged) ZQGlobalErrorHandler.Fatal("Error reading input from %s", StreamLabel(inPath, "standard input"));
  // A run whose every record was refused has done nothing, and says so.
  if (wroteNothing)
    ZQGlobalErrorHandler.Fatal("No molecule was written to %s: every one was refused",
                               StreamLabel(outPath, "standard output"));
  if (readNothing)
    ZQGlobalErrorHandler.Fatal("No molecule was read from %s: every record was refused",
                               StreamLabel(inPath, "standard input"));
  return 0;
}
