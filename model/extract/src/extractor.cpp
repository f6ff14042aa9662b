#include "vessora/model/extractor.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "vessora/model/codec_table.h"
#include "vessora/model/output_files.h"
#include "vessora/model/identification.h"
#include "vessora/model/report_names.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"
#include "vessora/platform/system.h"
#include "vessora/platform/tool_version.h"
#include "vessora/platform/version.h"

namespace vessora {
namespace {

using platform::QuoteArgument;

// mkvinfo knew --no-gui only from 9.0.0 up to the 20.x series; before and
// after, it takes the switch for a second file name and refuses to run.
bool InfoTakesNoGui(std::uint32_t version) {
  return version >= platform::PackVersion(9, 0, 0, 0) &&
         version < platform::PackVersion(21, 0, 0, 0);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The last component of a stored name, whichever separator it uses.
std::string_view LastComponent(std::string_view name) {
  while (!name.empty() && IsSeparator(name.back())) name.remove_suffix(1);
  std::size_t cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool IsUnusableName(std::string_view name) {
  return name.empty() || name == "." || name == "..";
}

// An entry read as an integer; 1 when it is not a valid one.
int EntryNumber(std::string_view entry) {
  int value = 0;
  auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
  if (ec != std::errc() || end != entry.data() + entry.size()) return 1;
  return value;
}

// The node at 0-based `index` among `parent`'s children, or nullptr.
TSegment* ChildAt(TSegment* parent, long index) {
  if (!parent || index < 0 || index >= parent->Count()) return nullptr;
  return parent->Get(static_cast<int>(index));
}

// "<base>_track<N>_<language><variant>.<extension>" for the track node at
// item number `number`.
std::string TrackFileName(const TSegment& track, int number, const std::string& baseName,
                          NameRules rules, const std::string& variant = {}) {
  std::string language = track.GetValue("Language");
  std::string tail = "_track";
  tail.append(std::to_string(number)).append("_");
  tail.append(SafeLanguagePart(language.empty() ? "eng" : language, rules)).append(variant);
  // The codec table's extensions are never empty but an unknown codec's is:
  // the name then ends in "." as it always has (Windows rules make it '_').
  const std::string extension = CodecToExtension(track.GetValue("Codec ID"));
  if (extension.empty()) return ComposeOutputName(baseName, tail + ".", {}, rules);
  return ComposeOutputName(baseName, tail, extension, rules);
}

// The names in the output folder that an attachment must not take (as
// ComparableName gives them): those of every track and chapters/tags file
// this source gives, also when they are not extracted now.
std::set<std::string> NamesOfOtherOutputs(const TMkvInfo& info, const std::string& baseName,
                                          NameRules rules) {
  std::set<std::string> names;
  for (const char* mode : {"_chapters", "_tags"})
    for (const char* extension : {"xml", "ogm"})
      names.insert(ComparableName(ComposeOutputName(baseName, mode, extension, rules), rules));
  TSegment* segment = info.Segments();
  if (TSegment* tracks = segment ? segment->Get("Segment tracks") : nullptr)
    for (int i = 0; i < tracks->Count(); ++i)
      names.insert(ComparableName(TrackFileName(*tracks->Get(i), i + 1, baseName, rules), rules));
  return names;
}

// The last line of `text` that holds more than blanks, trimmed.
std::string LastLine(std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find_last_not_of("\r\n");
    if (end == std::string_view::npos) break;
    text = text.substr(0, end + 1);
    std::size_t start = text.find_last_of("\r\n");
    std::string_view line =
        TrimBlanks(start == std::string_view::npos ? text : text.substr(start + 1));
    if (!line.empty()) return std::string(line);
    text = start == std::string_view::npos ? std::string_view() : text.substr(0, start);
  }
  return {};
}

// The segment's data size from its report line ("Segment: size N", "Segment,
// size N" from older tools); nullopt when the size is unknown or missing.
std::optional<std::uintmax_t> SegmentDataSize(const TSegment& segment) {
  const std::string_view name = segment.Name;
  const std::size_t at = name.find("size ");
  if (!name.starts_with("Segment") || at == std::string_view::npos) return std::nullopt;
  const std::string_view digits = name.substr(at + 5);
  std::uintmax_t size = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  if (ec != std::errc() || end == digits.data()) return std::nullopt;
  return size;
}

// Whether the file ends before its segment does. The segment's data follows
// at least a 5-byte EBML head and a 5-byte segment header, so a file shorter
// than its data size plus 10 bytes has been cut short. (A cut within the
// last few dozen bytes, inside the real head's and header's length, goes
// unnoticed.)
bool CutShort(const TSegment& segment, const std::string& fileName) {
  constexpr std::uintmax_t kMinimalHeaders = 10;
  const std::optional<std::uintmax_t> dataSize = SegmentDataSize(segment);
  std::error_code ec;
  const std::uintmax_t fileSize = std::filesystem::file_size(fileName, ec);
  return dataSize && !ec && fileSize < *dataSize + kMinimalHeaders;
}

// Reads an EBML variable-length number at `at` (advanced past it): an
// element ID keeps its length marker, a size drops it. nullopt when the
// bytes end first or no marker is found; `unknown` is set for a size of all
// ones (a size the muxer left open).
std::optional<std::uint64_t> ReadVint(std::string_view bytes, std::size_t& at, bool keepMarker,
                                      bool* unknown = nullptr) {
  if (at >= bytes.size()) return std::nullopt;
  const auto first = static_cast<unsigned char>(bytes[at]);
  std::size_t length = 1;
  while (length <= 8 && !(first & (0x80u >> (length - 1)))) ++length;
  if (length > 8 || at + length > bytes.size()) return std::nullopt;
  std::uint64_t value = keepMarker ? first : (first & (0xFFu >> length));
  bool allOnes = (first & (0xFFu >> length)) == (0xFFu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    value = (value << 8) | byte;
    allOnes = allOnes && byte == 0xFF;
  }
  if (unknown) *unknown = allOnes;
  at += length;
  return value;
}

// Whether the file ends before the segment its first bytes announce does:
// a file cut short, which mkvmerge's identification does not notice when
// the headers survived. False when the start cannot be read as EBML
// elements or the segment's size was left open.
bool SegmentCutShort(const std::string& fileName) {
  constexpr std::uint64_t kSegmentId = 0x18538067;
  const std::string start = platform::ReadFileStart(fileName, 64 * 1024);
  std::size_t at = 0;
  // The EBML head, then perhaps void elements, then the segment.
  for (int element = 0; element < 8; ++element) {
    const std::optional<std::uint64_t> id = ReadVint(start, at, true);
    bool unknown = false;
    const std::optional<std::uint64_t> size = ReadVint(start, at, false, &unknown);
    if (!id || !size) return false;
    if (*id == kSegmentId) {
      if (unknown) return false;
      std::error_code ec;
      const std::uintmax_t fileSize = std::filesystem::file_size(fileName, ec);
      return !ec && fileSize - at < *size;
    }
    if (unknown || *size > start.size() - at) return false;
    at += static_cast<std::size_t>(*size);
  }
  return false;
}

// Whether the file starts with the EBML head's id, as every Matroska file
// does.
bool StartsAsEbml(const std::string& fileName) {
  return platform::ReadFileStart(fileName, 4) == std::string("\x1A\x45\xDF\xA3", 4);
}

// The document type the file's EBML head names ("matroska", "webm", ...);
// nullopt when the file does not start with an EBML head.
std::optional<std::string> EbmlDocType(const std::string& fileName) {
  constexpr std::uint64_t kEbmlId = 0x1A45DFA3, kDocTypeId = 0x4282;
  const std::string start = platform::ReadFileStart(fileName, 4096);
  std::size_t at = 0;
  const std::optional<std::uint64_t> id = ReadVint(start, at, true);
  const std::optional<std::uint64_t> size = ReadVint(start, at, false);
  if (!id || *id != kEbmlId || !size) return std::nullopt;
  const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(start.size(), at + *size));
  while (at < end) {
    const std::optional<std::uint64_t> childId = ReadVint(start, at, true);
    const std::optional<std::uint64_t> childSize = ReadVint(start, at, false);
    if (!childId || !childSize || *childSize > end - at) break;
    if (*childId == kDocTypeId) {
      std::string docType = start.substr(at, static_cast<std::size_t>(*childSize));
      docType.erase(std::find(docType.begin(), docType.end(), '\0'), docType.end());
      return docType;
    }
    at += static_cast<std::size_t>(*childSize);
  }
  return std::string();
}

// How a finished mkvinfo run (and mkvmerge's identification, when there is
// one) went for a file that exists and may be read.
LoadResult JudgeReport(const platform::CaptureResult& run, bool parsed, const TMkvInfo& info,
                       const std::optional<Identification>& identification,
                       const std::string& fileName) {
  if (!run.started) return {LoadStatus::ToolFailed, run.startError ? run.startError->Text() : ""};
  if (run.exit.signal != 0) {
    // A crash is the tool's fault, never the file's: it says so on standard
    // error when it can (an exception's text, an assertion).
    LoadResult failed{LoadStatus::ToolFailed, LastLine(run.errors)};
    if (failed.detail.empty()) failed.signal = run.exit.signal;
    return failed;
  }
  // mkvinfo prints its complaint about a file that is not Matroska on
  // standard output and exits with 2; that text must not pass for a report.
  if (run.exit.exitStatus >= 2) {
    if (run.output.find("No EBML head found") != std::string::npos ||
        (identification && !identification->recognized && identification->errors.empty()))
      return {LoadStatus::NotMatroska, {}};
    std::string line = LastLine(run.errors);
    if (line.empty()) line = LastLine(run.output);
    return {LoadStatus::ToolFailed, line};
  }
  if (!parsed) return {LoadStatus::NotMatroska, {}};
  // An EBML file of some other kind.
  std::string docType = info.Head()->GetValue("Document type");
  if (docType.empty()) docType = info.Head()->GetValue("Doc type");  // older tools
  if (!docType.empty() && docType != "matroska" && docType != "webm")
    return {LoadStatus::NotMatroska, {}};
  // A head and no segment: the file breaks off or is broken right there.
  const TSegment* segment = info.Segments();
  if (!segment) return {LoadStatus::Damaged, "no segment"};
  // A file that breaks off after its headers (a partial download) still
  // gives what the tools read before the break; one that breaks off before
  // any item gives nothing.
  // Cut inside its last element, the file may miss no more than a few
  // bytes: only the segment's exact start tells.
  const bool cut = CutShort(*segment, fileName) || SegmentCutShort(fileName);
  if (cut && ComposeTrackItems(info).Keys.empty()) return {LoadStatus::Damaged, "cut short"};
  // mkvmerge reads the headers as mkvextract will; what it cannot read,
  // mkvextract cannot extract.
  if (identification && !identification->errors.empty())
    return {LoadStatus::Damaged, LastLine(identification->errors.front())};
  LoadResult loaded;
  loaded.incomplete = cut;
  return loaded;
}

// Whether the identification names any item the list would show.
bool IdentifiesItems(const Identification& identification) {
  return !identification.tracks.empty() || !identification.attachments.empty() ||
         identification.chapterAtoms > 0;
}

// The mkvinfo command line for `fileName` with the tools in `toolFolder`
// whose version is `toolVersion`.
std::string InfoCommand(const std::string& toolFolder, std::uint32_t toolVersion,
                        const std::string& fileName) {
  std::string cmd = QuoteArgument(toolFolder + platform::ExecutableName("mkvinfo"));
  if (InfoTakesNoGui(toolVersion)) cmd += " --no-gui";
  cmd.append(" --ui-language ").append(platform::EnglishUiLanguage()).append(" --output-charset utf-8 ");
  // Absolute, so that a file named "-x.mkv" can never read as an option.
  cmd += QuoteArgument(platform::ToolPath(platform::AbsolutePath(fileName)));
  return cmd;
}

std::string IdentifyCommand(const std::string& toolFolder, const std::string& fileName) {
  std::string cmd = QuoteArgument(toolFolder + platform::ExecutableName("mkvmerge"));
  cmd.append(" --ui-language ").append(platform::EnglishUiLanguage()).append(" -J ");
  cmd += QuoteArgument(platform::ToolPath(platform::AbsolutePath(fileName)));
  return cmd;
}

bool HasMkvmerge(const std::string& toolFolder) {
  return platform::FileExists(toolFolder + platform::ExecutableName("mkvmerge"));
}

// The command line to run for a planned command: its staged form when it
// has one (the recorded and shown line keeps the final names).
const std::string& RunLineOf(const PlannedCommand& command) {
  return command.RunLine.empty() ? command.CommandLine : command.RunLine;
}

}  // namespace

std::pair<std::string, std::string> AttachmentNameParts(std::string_view storedName,
                                                        int itemNumber) {
  std::string_view last = LastComponent(storedName);
  if (IsUnusableName(last)) return {std::string("attachment_").append(std::to_string(itemNumber)), {}};
  return SplitExtension(last);
}

std::string SafeAttachmentFileName(std::string_view storedName, int itemNumber, NameRules rules) {
  const auto [stem, extension] = AttachmentNameParts(storedName, itemNumber);
  return ComposeOutputName(stem, {}, extension, rules);
}

std::string SafeLanguagePart(std::string_view language, NameRules rules) {
  std::string_view last = LastComponent(language);
  if (IsUnusableName(last)) return "eng";
  // Real language values are a few letters; a longer one must not crowd
  // the rest of the name out.
  constexpr std::size_t kLongestLanguage = 35;
  return ComposeOutputName(CutToBytes(last, kLongestLanguage), {}, {}, rules);
}

TMkvExtractor::TMkvExtractor() : TMkvExtractor(platform::FindToolFolder()) {}

TMkvExtractor::TMkvExtractor(std::string toolFolder) : ToolFolder(std::move(toolFolder)) {
  // Remembered per tool file: asking the tool would delay every start.
  ToolVersion = platform::ToolVersionNumber(ToolFolder + platform::ExecutableName("mkvextract"));
  // Tools above 5.2.0.0 count tracks from 0; the comparison is strict.
  if (ToolVersion > 0x05020000u) TrackIndexBase = 0;
}

TMkvExtractor::~TMkvExtractor() = default;

bool TMkvExtractor::IsMkvtoolnixHere() { return !platform::FindToolFolder().empty(); }

std::string TMkvExtractor::InfoCommandLine(const std::string& fileName) const {
  return InfoCommand(ToolFolder, ToolVersion, fileName);
}

std::string TMkvExtractor::IdentifyCommandLine(const std::string& fileName) const {
  return IdentifyCommand(ToolFolder, fileName);
}

LoadJob::LoadJob(const TMkvExtractor& extractor, std::string fileName, Source source)
    : FToolFolder(extractor.ToolFolder),
      FToolVersion(extractor.ToolVersion),
      FFileName(std::move(fileName)),
      FSource(source) {}

LoadedReport LoadJob::Run() {
  LoadedReport loaded;
  // What can be told without running a tool (missing, a folder, not
  // readable) is told first, and changes nothing else.
  loaded.result = CheckSourceFile(FFileName);
  if (loaded.result.status == LoadStatus::Loaded) {
    loaded = FSource == Source::Identification && HasMkvmerge(FToolFolder) ? RunIdentification()
                                                                           : RunReport();
    loaded.toolsRan = true;
  }
  loaded.cancelled = Cancelled();
  return loaded;
}

LoadedReport LoadJob::RunReport() {
  LoadedReport loaded;
  const std::string& fileName = FFileName;
  // mkvmerge identifies the file while mkvinfo reports on it, so that the
  // check costs no time of its own. Without mkvmerge the report stands alone.
  std::optional<platform::CaptureResult> identified;
  platform::CaptureResult run;
  {
    std::jthread identify;
    if (HasMkvmerge(FToolFolder)) {
      identify = std::jthread([&identified, stop = FStop.get_token(),
                               command = IdentifyCommand(FToolFolder, fileName)] {
        identified = platform::ExecuteAndCapture(command, stop);
      });
    }
    run = platform::ExecuteAndCapture(InfoCommand(FToolFolder, FToolVersion, fileName),
                                      FStop.get_token());
  }  // joins the identification
  if (Cancelled()) return loaded;

  TMkvInfo& info = loaded.info;
  const bool parsed = info.ParseFromText(NormalizeReportNames(run.output)) && info.Count() > 0;
  std::optional<Identification> identification;
  if (identified && identified->started && identified->exit.signal == 0)
    identification = ParseIdentification(identified->output);

  loaded.result = JudgeReport(run, parsed, info, identification, fileName);
  if (loaded.result.status != LoadStatus::Loaded) return loaded;
  // Of a file cut short mkvmerge may have stopped before the chapters,
  // which the report read.
  if (identification && loaded.result.incomplete) TakeChaptersFromReport(info, *identification);
  if (identification && identification->recognized && identification->errors.empty() &&
      !ReconcileReport(info, *identification)) {
    BuildTreeFromIdentification(*identification, info);
    loaded.listedFromIdentification = true;
    // Of a file cut short, mkvmerge may have read less than mkvinfo did.
    if (loaded.result.incomplete && !IdentifiesItems(*identification)) {
      loaded.result = {LoadStatus::Damaged, "cut short"};
      return loaded;
    }
  }
  loaded.hasTags = identification && identification->recognized && identification->hasTags;
  loaded.fileName = platform::AbsolutePath(fileName);
  return loaded;
}

LoadedReport LoadJob::RunIdentification() {
  LoadedReport loaded;
  const std::string& fileName = FFileName;
  vessora::LoadResult& result = loaded.result;
  const platform::CaptureResult run =
      platform::ExecuteAndCapture(IdentifyCommand(FToolFolder, fileName), FStop.get_token());
  if (Cancelled()) return loaded;
  const std::optional<Identification> identification =
      run.started && run.exit.signal == 0 ? ParseIdentification(run.output) : std::nullopt;
  if (!run.started) {
    result = {LoadStatus::ToolFailed, run.startError ? run.startError->Text() : ""};
  } else if (!identification) {
    result = {LoadStatus::ToolFailed, LastLine(run.errors)};
    result.tool = vessora::LoadResult::Tool::Mkvmerge;
    if (result.detail.empty()) {
      if (run.exit.signal != 0)
        result.signal = run.exit.signal;
      else
        result.detail = "mkvmerge";
    }
  } else if (!identification->recognized || identification->containerType != "Matroska") {
    // A Matroska head that mkvmerge cannot read on from is a damaged file,
    // as mkvinfo's report shows it.
    const std::optional<std::string> docType = EbmlDocType(fileName);
    // A file that starts as EBML does but whose head mkvmerge cannot parse
    // is damaged in its first bytes: mkvinfo's report, which the single
    // file is listed from, finds the same.
    const bool damagedHead =
        !identification->recognized && !identification->errors.empty() && StartsAsEbml(fileName);
    const bool matroskaHead =
        (docType && (*docType == "matroska" || *docType == "webm")) || damagedHead;
    // The container mkvmerge takes it for says what the file is instead.
    result = matroskaHead && !identification->recognized
                 ? vessora::LoadResult{LoadStatus::Damaged, "segment unreadable"}
                 : vessora::LoadResult{LoadStatus::NotMatroska,
                                       identification->recognized ? identification->containerType
                                                                  : std::string()};
  } else if (!identification->errors.empty()) {
    result = {LoadStatus::Damaged, LastLine(identification->errors.front())};
  } else if (SegmentCutShort(fileName)) {
    // What mkvmerge read before the break can be extracted; a file that
    // breaks off before any item gives nothing.
    if (!identification->warnings.empty()) {
      // mkvmerge stopped reading the headers at the cut, and what lay
      // beyond (the chapters) is missing from its identification: the
      // report reads them, as for a single file.
      return RunReport();
    }
    if (IdentifiesItems(*identification)) {
      result = {};
      result.incomplete = true;
    } else {
      result = {LoadStatus::Damaged, "cut short"};
    }
  } else {
    result = {};
  }
  if (result.status != LoadStatus::Loaded) return loaded;
  BuildTreeFromIdentification(*identification, loaded.info);
  loaded.hasTags = identification->hasTags;
  loaded.fileName = platform::AbsolutePath(fileName);
  return loaded;
}

bool TMkvExtractor::LoadFromFile(const std::string& fileName) {
  return Install(LoadJob(*this, fileName).Run());
}

bool TMkvExtractor::LoadFromIdentification(const std::string& fileName) {
  return Install(LoadJob(*this, fileName, LoadJob::Source::Identification).Run());
}

bool TMkvExtractor::Install(LoadedReport loaded) {
  if (loaded.cancelled) return false;
  FLoadResult = std::move(loaded.result);
  if (!loaded.toolsRan) return false;
  // The file loaded before is forgotten, whatever the tools found.
  info = std::move(loaded.info);
  FListedFromIdentification = loaded.listedFromIdentification;
  FHasTags = loaded.hasTags;
  FMKVFileName = FLoadResult.status == LoadStatus::Loaded ? std::move(loaded.fileName)
                                                          : std::string();
  return FLoadResult.status == LoadStatus::Loaded;
}

bool TMkvExtractor::UseReport(std::string_view report, std::string fileName) {
  FLoadResult = {};
  FListedFromIdentification = false;
  FHasTags = false;
  FMKVFileName = std::move(fileName);
  return info.ParseFromText(report);
}

TrackItems TMkvExtractor::ItemList() const { return ComposeTrackItems(info); }

PlannedCommand TMkvExtractor::BuildCommand(std::string_view mode, std::string_view tracks,
                                           const std::string& path, std::string* lastOutput,
                                           TNameClaims& claims,
                                           std::vector<RenamedOutput>* renamed,
                                           std::vector<std::string>* skipped) const {
  const std::string base = QuoteArgument(ToolFolder + platform::ExecutableName("mkvextract"))
                               .append(" --ui-language ")
                               .append(platform::EnglishUiLanguage());
  const NameRules rules = claims.Rules();
  const std::string baseName = SourceBaseName(FMKVFileName);
  const std::string source = QuoteArgument(platform::ToolPath(platform::AbsolutePath(FMKVFileName)));
  const bool itemMode = mode == "tracks" || mode == "attachments";
  const bool chapterMode = mode == "chapters" || mode == "tags";

  PlannedCommand planned;
  planned.Mode = std::string(mode);
  std::string& cmd = planned.CommandLine;
  // An attachment also keeps clear of the names the source's other outputs
  // have, so that extracting them later replaces none of its files.
  std::set<std::string> others;
  if (mode == "attachments") others = NamesOfOtherOutputs(info, baseName, rules);
  auto avoidOthers = [&](const std::string& candidate) {
    return others.count(ComparableName(std::string_view(candidate).substr(path.size()), rules)) > 0;
  };
  std::string_view rest = tracks;
  while (!rest.empty()) {
    std::size_t cut = rest.find_first_of(", \t\r\n");
    std::string_view entry = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (entry.empty()) continue;

    const int number = EntryNumber(entry);
    const long index = static_cast<long>(number) - 1;
    const long itemId = index + TrackIndexBase;
    TSegment* segment = info.Segments();
    if (itemMode) {
      TSegment* parent = segment ? segment->Get(mode == "tracks" ? "Segment tracks"
                                                                   : "Attachments")
                                 : nullptr;
      TSegment* node = ChildAt(parent, index);
      if (!node) continue;
      // No output lands on the source or on another output of the run:
      // such a name gets "_2", "_3", ... before its extension.
      std::string output;
      const std::string item = std::string(mode) + "=" + std::to_string(number);
      if (mode == "tracks") {
        output = claims.ClaimFirstFree(
            [&](const std::string& suffix) {
              return path + TrackFileName(*node, number, baseName, rules, suffix);
            },
            renamed, {}, item);
      } else {
        const std::pair<std::string, std::string> parts =
            AttachmentNameParts(node->GetValue("File name"), number);
        output = claims.ClaimFirstFree(
            [&](const std::string& suffix) {
              return path + ComposeOutputName(parts.first, suffix, parts.second, rules);
            },
            renamed, avoidOthers, item);
      }
      if (skipped && claims.KeepsAsDone(output)) {
        skipped->push_back(output);
        continue;
      }
      if (cmd.empty()) cmd.append(base).append(" ").append(mode).append(" ").append(source);
      // Current tools number attachments from 1 whatever their version;
      // only track ids moved to 0.
      const long id = mode == "tracks" ? itemId : number;
      cmd.append(" ").append(std::to_string(id)).append(":").append(QuoteArgument(platform::ToolPath(output)));
      planned.Outputs.push_back(output);
      // A track's name is ours (the source's name, its number and
      // language); an attachment's is the one stored in the file.
      planned.Origins.push_back({item, mode == "attachments"});
      if (lastOutput) *lastOutput = output;
    } else if (chapterMode) {
      if (cmd.empty() && planned.Outputs.empty()) {
        const std::string tail = "_" + std::string(mode);
        const char* extension = OGM_Chapters ? "ogm" : "xml";
        const std::string output = claims.ClaimFirstFree(
            [&](const std::string& suffix) {
              return path + ComposeOutputName(baseName, tail + suffix, extension, rules);
            },
            renamed, {}, std::string(mode));
        if (skipped && claims.KeepsAsDone(output)) {
          skipped->push_back(output);
          break;
        }
        cmd = base + " " + std::string(mode) + " " + source + " --redirect-output " +
              QuoteArgument(platform::ToolPath(output)) + " " + (OGM_Chapters ? " --simple" : "");
        planned.Outputs.push_back(output);
        planned.Origins.push_back({std::string(mode), false});
      }
      if (lastOutput && !planned.Outputs.empty()) *lastOutput = planned.Outputs.front();
    }
  }
  return planned;
}

TNameClaims TMkvExtractor::NewClaims() const {
  TNameClaims claims(OutputNameRules);
  claims.UseRecord(Record);
  if (!FMKVFileName.empty()) {
    claims.AddInput(platform::AbsolutePath(FMKVFileName));
    claims.SetSource(platform::AbsolutePath(FMKVFileName));
  }
  return claims;
}

void TMkvExtractor::QueueCommand(const std::string& mode, const std::string& cmd) {
  const std::string item = mode + "=" + cmd;
  bool handed = false;
  if (Console) {
    std::lock_guard guard(Console->Locker());
    if (!Console->Terminated()) {
      Console->Run(item);
      handed = true;
    }
  }
  if (!handed) {
    Console.reset();  // waits for the ended thread, which is immediate
    Console = std::make_unique<TConsoleRedirector>();
    Console->Run(item);
  }
}

std::string TMkvExtractor::Extract(std::string_view mode, std::string_view tracks,
                                   const std::string& path, bool simulate) {
  std::string lastOutput;
  TNameClaims claims = NewClaims();
  PlannedCommand planned = BuildCommand(mode, tracks, path, &lastOutput, claims, nullptr);
  if (!simulate) QueueCommand(planned.Mode, planned.CommandLine);
  CommandsPassedToConsole.push_back(planned.CommandLine);
  return lastOutput;
}

RunPlan TMkvExtractor::PlanRun(const std::vector<ExtractCall>& calls,
                               const std::string& path, bool skipExisting) const {
  RunPlan plan;
  plan.sourceIncomplete = FLoadResult.incomplete;
  // One set of claims for the whole run: no two of its outputs share a file.
  TNameClaims claims = NewClaims();
  for (const ExtractCall& call : calls) {
    PlannedCommand command = BuildCommand(call.Mode, call.Tracks, path, nullptr, claims,
                                          &plan.Renamed, skipExisting ? &plan.Skipped : nullptr);
    if (skipExisting && command.Outputs.empty()) continue;
    plan.Commands.push_back(std::move(command));
  }
  return plan;
}

void TMkvExtractor::StartRun(const RunPlan& plan) {
  if (plan.Commands.empty()) return;
  if (Console && !Console->Terminated()) {
    // Joining a run still in progress: item by item. (A working runner may
    // end while we hold its lock, and QueueCommand would then destroy it under our
    // hands.)
    for (const PlannedCommand& command : plan.Commands) {
      QueueCommand(command.Mode, RunLineOf(command));
      CommandsPassedToConsole.push_back(command.CommandLine);
    }
    return;
  }
  Console.reset();  // waits for the ended thread, which is immediate
  Console = std::make_unique<TConsoleRedirector>();
  // The new runner's thread cannot take an item, nor end, before the lock is
  // released; the lock is re-entrant, so QueueCommand takes it again for its own
  // test of Terminated.
  std::lock_guard guard(Console->Locker());
  for (const PlannedCommand& command : plan.Commands) {
    QueueCommand(command.Mode, RunLineOf(command));
    CommandsPassedToConsole.push_back(command.CommandLine);
  }
}

void TMkvExtractor::ExtractAll(const std::vector<ExtractCall>& calls, const std::string& path,
                               bool simulate) {
  RunPlan plan = PlanRun(calls, path);
  if (simulate) {
    for (const PlannedCommand& command : plan.Commands)
      CommandsPassedToConsole.push_back(command.CommandLine);
    return;
  }
  StartRun(plan);
}

int ReadProgress(std::string_view text) {
  // Only an occurrence that begins among the last 19 characters counts:
  // that is the latest progress line when the output ends with one. With 18
  // characters or fewer nothing is searched.
  std::size_t chars = 0;
  std::size_t windowStart = text.size();
  for (std::size_t i = text.size(); i > 0 && chars < 19; --i) {
    if ((static_cast<unsigned char>(text[i - 1]) & 0xC0) != 0x80) {
      ++chars;
      windowStart = i - 1;
    }
  }
  if (chars < 19) return 0;
  std::size_t at = text.find("Progress:", windowStart);
  if (at == std::string_view::npos) return 0;
  std::string_view after = TrimBlanks(text.substr(at + 9));
  if (after.empty()) return 0;
  // Drop the last character (the per cent sign, whatever it is).
  std::size_t last = after.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(after[last]) & 0xC0) == 0x80) --last;
  after = after.substr(0, last);
  int value = 0;
  auto [end, ec] = std::from_chars(after.data(), after.data() + after.size(), value);
  if (ec != std::errc() || end != after.data() + after.size()) return 0;
  return value;
}

int TMkvExtractor::Progress() {
  if (!Console) return 0;
  // The progress line of interest is at the very end; copying only a tail
  // keeps each tick cheap however much the tool has printed.
  constexpr std::size_t kTailBytes = 19 * 4;
  std::string text;
  {
    std::lock_guard guard(Console->Locker());
    const std::string& out = Console->Output;
    text = out.size() > kTailBytes ? out.substr(out.size() - kTailBytes) : out;
  }
  return ReadProgress(text);
}

bool TMkvExtractor::IsProcessActive() const { return Console && !Console->Terminated(); }

void TMkvExtractor::Pause() {
  if (Console) Console->SuspendProcess();
  FPaused = true;
}

void TMkvExtractor::Resume() {
  if (Console) Console->ResumeProcess();
  FPaused = false;
}

void TMkvExtractor::Abort() {
  FPaused = false;
  if (Console) Console->Abort();
}

std::string TMkvExtractor::CurrentCommandName() {
  return Console ? Console->CurrentQueueItemName() : std::string();
}

long TMkvExtractor::ToolProcessId() const { return Console ? Console->ProcessId() : 0; }

int TMkvExtractor::RunnerErrorCode() const {
  return Console ? Console->ErrorCode() : kRunnerNoOutcome;
}

std::vector<CommandResult> TMkvExtractor::RunResults() {
  return Console ? Console->Results() : std::vector<CommandResult>();
}

void TMkvExtractor::WaitForRunEnd() {
  if (Console) Console->WaitUntilEnded();
}

RunOutcome TMkvExtractor::LastRunOutcome() {
  if (!Console) return {};
  Console->WaitUntilEnded();
  return ClassifyRun(*Console);
}

FinishedRun TMkvExtractor::FinishRun(OutputGuard& guard) {
  if (!Console) return {};
  return guard.Finish(*Console);
}

}  // namespace vessora
