#include "vessora/model/batch_names.h"

#include <map>

#include <algorithm>
#include <functional>
#include <tuple>

#include "vessora/model/codec_table.h"
#include "vessora/model/extractor.h"
#include "vessora/model/languages.h"
#include "vessora/model/subtitle_formats.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

using platform::QuoteArgument;

bool IsPartSeparator(char c) { return c == '/' || c == '\\'; }

// The separators an empty placeholder takes with it.
bool IsJoiner(char c) { return c == ' ' || c == '.' || c == '_' || c == '-'; }

struct Token {
  bool placeholder = false;
  std::string text;  // literal text, or the placeholder's name
};
using Part = std::vector<Token>;

struct ParsedTemplate {
  std::vector<Part> parts;
  std::optional<TemplateProblem> problem;
};

bool IsKnownPlaceholder(std::string_view name) {
  return std::find(std::begin(kNamePlaceholders), std::end(kNamePlaceholders), name) !=
         std::end(kNamePlaceholders);
}

ParsedTemplate ParseTemplate(std::string_view text) {
  ParsedTemplate parsed;
  Part part;
  std::string literal;
  auto flushLiteral = [&] {
    if (!literal.empty()) part.push_back({false, std::move(literal)});
    literal.clear();
  };
  auto endPart = [&] {
    flushLiteral();
    parsed.parts.push_back(std::move(part));
    part.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
      literal += '{';
      ++i;
    } else if (c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
      literal += '}';
      ++i;
    } else if (c == '{') {
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) {
        parsed.problem = TemplateProblem{TemplateError::UnclosedBrace, {}};
        return parsed;
      }
      const std::string name(text.substr(i + 1, close - i - 1));
      if (!IsKnownPlaceholder(name)) {
        parsed.problem = TemplateProblem{TemplateError::UnknownPlaceholder, name};
        return parsed;
      }
      flushLiteral();
      part.push_back({true, name});
      i = close;
    } else if (c == '}') {
      parsed.problem = TemplateProblem{TemplateError::LoneClosingBrace, {}};
      return parsed;
    } else if (IsPartSeparator(c)) {
      endPart();
    } else {
      literal += c;
    }
  }
  endPart();
  return parsed;
}

// A value from the file made unable to add a folder.
std::string WithoutSeparators(std::string text) {
  for (char& c : text)
    if (IsPartSeparator(c)) c = '_';
  return text;
}

std::string_view LastComponent(std::string_view name) {
  while (!name.empty() && IsPartSeparator(name.back())) name.remove_suffix(1);
  const std::size_t cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string Extension(const BatchItem& item, bool ogmChapters) {
  switch (item.kind) {
    case ItemKind::Video:
    case ItemKind::Audio:
    case ItemKind::Subtitles: return CodecToExtension(item.codecId);
    case ItemKind::Attachment:
      return WithoutSeparators(SplitExtension(LastComponent(item.storedName)).second);
    case ItemKind::Chapters: return ogmChapters ? "ogm" : "xml";
    case ItemKind::Tags: return "xml";
    case ItemKind::Timestamps: return "txt";
    case ItemKind::CueSheet: return "cue";
  }
  return {};
}

std::string Value(std::string_view placeholder, const FileContents& contents,
                  const BatchItem& item, bool ogmChapters, NameRules rules) {
  const bool track = IsTrackKind(item.kind);
  if (placeholder == "name") return SourceBaseName(contents.path);
  if (placeholder == "track") return item.number > 0 ? std::to_string(item.number) : "";
  if (placeholder == "id") return item.toolId >= 0 ? std::to_string(item.toolId) : "";
  if (placeholder == "lang") return track ? SafeLanguagePart(item.language, rules) : "";
  if (placeholder == "bcp47") return track ? WithoutSeparators(item.languageBcp47) : "";
  if (placeholder == "type") return std::string(KindName(item.kind));
  if (placeholder == "codec") return track ? WithoutSeparators(item.codecId) : "";
  if (placeholder == "title") {
    if (track) return WithoutSeparators(item.trackName);
    if (item.kind == ItemKind::Attachment)
      return WithoutSeparators(SplitExtension(LastComponent(item.storedName)).first);
    return {};
  }
  if (placeholder == "forced") return track && item.isForced ? "forced" : "";
  if (placeholder == "default") return track && item.isDefault ? "default" : "";
  if (placeholder == "ext") return Extension(item, ogmChapters);
  const TrackDetails& details = item.details;
  if (placeholder == "sdh") return track && details.hearingImpaired ? "sdh" : "";
  if (placeholder == "commentary") return track && details.commentary ? "commentary" : "";
  if (placeholder == "original") return track && details.original ? "original" : "";
  if (placeholder == "delay") {
    const std::optional<std::int64_t> delay = details.DelayMilliseconds();
    return track && delay ? std::to_string(*delay) + "ms" : "";
  }
  if (placeholder == "lang2") {
    if (!track) return {};
    const LanguageCode* row = FindLanguage(item.language);
    return row && !row->alpha2.empty() ? std::string(row->alpha2)
                                       : SafeLanguagePart(item.language, rules);
  }
  if (placeholder == "channels")
    return track && details.channels ? std::to_string(*details.channels) + "ch" : "";
  if (placeholder == "resolution")
    return track && details.pixelWidth && details.pixelHeight
               ? std::to_string(*details.pixelWidth) + "x" + std::to_string(*details.pixelHeight)
               : "";
  return {};
}

// What an empty placeholder stands for where its whole part would
// otherwise be empty: the source's name for a title, "und" (undetermined)
// for a language; nothing for the others.
std::string StandIn(std::string_view placeholder, const FileContents& contents) {
  if (placeholder == "title") return SourceBaseName(contents.path);
  if (placeholder == "lang" || placeholder == "lang2" || placeholder == "bcp47") return "und";
  return {};
}

// One output's name before collisions: its folders and the three pieces of
// its file name, put together by ComposeOutputName (which also keeps "."
// and ".." from naming the folder itself or its parent).
struct ExpandedName {
  std::vector<std::string> folders;
  std::string head, tail, extension;
  // The default track name of an unknown codec ends in "." as it always has.
  bool bareDot = false;
  // The extension is the {ext} that ends the template (or the default
  // name's); otherwise it is whatever followed the name's last dot.
  bool extensionFromPlaceholder = false;
  // The name holds text the file chose ({title}, {codec}, {bcp47}, an
  // attachment's stored name) or does not start from the source's name.
  bool namedFromFile = false;
  NameRules rules = NameRules::Posix;

  // The file name with `suffix` ("_2") before the extension.
  std::string FileName(const std::string& suffix = {}) const {
    if (bareDot) return ComposeOutputName(head, tail + suffix + ".", {}, rules);
    return ComposeOutputName(head, tail + suffix, extension, rules);
  }
  std::string Relative(const std::string& suffix = {}) const {
    std::string text;
    for (const std::string& folder : folders) text.append(folder).append("/");
    return text + FileName(suffix);
  }
};

ExpandedName Expand(const ParsedTemplate& parsed, const FileContents& contents,
                    const BatchItem& item, bool ogmChapters, NameRules rules) {
  ExpandedName name;
  name.rules = rules;
  bool fromSourceName = false;
  for (std::size_t p = 0; p < parsed.parts.size(); ++p) {
    const Part& part = parsed.parts[p];
    const bool last = p + 1 == parsed.parts.size();
    // The last part's ".{ext}" at its end is the extension, kept whole.
    std::size_t end = part.size();
    bool extensionAtEnd = false;
    if (last && end >= 2 && part[end - 1].placeholder && part[end - 1].text == "ext" &&
        !part[end - 2].placeholder && part[end - 2].text.back() == '.') {
      extensionAtEnd = true;
      --end;
    }
    std::string text;
    std::size_t headEnd = std::string::npos;
    // A part whose placeholders all come out empty (the {title} of chapters
    // that have none, the {lang} of tags) would be named "_": it is filled
    // again with the stand-ins of its empty values instead.
    for (const bool standIns : {false, true}) {
      text.clear();
      headEnd = std::string::npos;
      bool skipJoiner = false;
      for (std::size_t t = 0; t < end; ++t) {
        const Token& token = part[t];
        std::string piece = token.placeholder
                                ? Value(token.text, contents, item, ogmChapters, rules)
                                : token.text;
        if (token.placeholder && token.text == "name") fromSourceName = true;
        if (token.placeholder && !piece.empty() &&
            (token.text == "title" || token.text == "codec" || token.text == "bcp47"))
          name.namedFromFile = true;
        if (token.placeholder && piece.empty() && standIns)
          piece = StandIn(token.text, contents);
        if (extensionAtEnd && t + 1 == end) {
          piece.pop_back();  // the dot before {ext}
          if (piece.empty()) continue;
        }
        if (token.placeholder && piece.empty()) {
          if (!text.empty() && IsJoiner(text.back()))
            text.pop_back();
          else if (text.empty())
            skipJoiner = true;
          continue;
        }
        if (skipJoiner && !token.placeholder && IsJoiner(piece.front())) piece.erase(0, 1);
        skipJoiner = false;
        text += piece;
        if (token.placeholder && (token.text == "name" || token.text == "title"))
          headEnd = text.size();
      }
      if (!text.empty()) break;
    }
    if (!last) {
      name.folders.push_back(ComposeOutputName(text, {}, {}, rules));
      continue;
    }
    std::string extension =
        extensionAtEnd ? Value("ext", contents, item, ogmChapters, rules) : std::string();
    if (!extensionAtEnd) {
      // The extension is whatever follows the name's last dot; a name of
      // dots alone has none (ComposeOutputName makes it a name of '_').
      if (text.find_first_not_of('.') != std::string::npos) {
        auto [stem, ext] = SplitExtension(text);
        text = stem;
        extension = ext;
      }
    } else if (extension.empty() && !text.empty() && IsJoiner(text.back())) {
      text.pop_back();
    }
    if (headEnd == std::string::npos || headEnd > text.size()) headEnd = text.size();
    name.head = text.substr(0, headEnd);
    name.tail = text.substr(headEnd);
    name.extension = extension;
    name.extensionFromPlaceholder = extensionAtEnd;
  }
  if (!fromSourceName) name.namedFromFile = true;
  return name;
}

// The single-file extraction's names, kind by kind.
std::string_view DefaultTemplate(ItemKind kind) {
  switch (kind) {
    case ItemKind::Video:
    case ItemKind::Audio:
    case ItemKind::Subtitles: return kDefaultNameTemplate;
    case ItemKind::Timestamps: return "{name}_track{track}_{lang}_timestamps.{ext}";
    case ItemKind::Chapters: return "{name}_chapters.{ext}";
    case ItemKind::Tags: return "{name}_tags.{ext}";
    case ItemKind::CueSheet: return "{name}.{ext}";
    case ItemKind::Attachment: break;
  }
  return {};
}

bool IsDefaultTemplate(std::string_view nameTemplate) {
  return nameTemplate.empty() || nameTemplate == kDefaultNameTemplate;
}

bool IsMediaServerNamed(std::string_view nameTemplate, const BatchItem& item) {
  return nameTemplate == kMediaServerNames &&
         (item.kind == ItemKind::Audio || item.kind == ItemKind::Subtitles);
}

// The language part of a media-server name: the two-letter code, except
// that Chinese (not Cantonese) of a known script is "zh-Hans" or "zh-Hant", so that
// simplified and traditional subtitles of one video are told apart by
// their language and neither falls to the title or number variants.
std::string MediaServerLanguage(const BatchItem& item) {
  const std::string& tag = item.languageBcp47.empty() ? item.language : item.languageBcp47;
  // Cantonese keeps its own code whatever its script.
  const LanguageCode* row = FindLanguage(std::string_view(tag).substr(0, tag.find_first_of("-_")));
  if (!row || row->code != "zho") return "{lang2}";
  switch (ChineseScriptOf(tag)) {
    case ChineseScript::Simplified: return "zh-Hans";
    case ChineseScript::Traditional: return "zh-Hant";
    case ChineseScript::Unstated: break;
  }
  return "{lang2}";
}

// The media-server name of a subtitle or audio track: `variant` 0 is the
// plain name, 1 adds the title, 2 and above the number.
std::string MediaServerTemplate(const BatchItem& item, int variant) {
  const std::string head = "{name}." + MediaServerLanguage(item) + ".";
  if (variant == 0) return head + "{forced}.{sdh}.{ext}";
  if (variant == 1) return head + "{title}.{forced}.{sdh}.{ext}";
  return head + std::to_string(variant) + ".{forced}.{sdh}.{ext}";
}

ExpandedName ExpandItem(std::string_view nameTemplate, const FileContents& contents,
                        const BatchItem& item, bool ogmChapters, NameRules rules,
                        int variant = 0) {
  if (IsMediaServerNamed(nameTemplate, item))
    return Expand(ParseTemplate(MediaServerTemplate(item, variant)), contents, item, ogmChapters,
                  rules);
  // Every other kind keeps the default names under the preset.
  if (nameTemplate == kMediaServerNames) nameTemplate = {};
  const bool byDefault = IsDefaultTemplate(nameTemplate);
  if (byDefault && item.kind == ItemKind::Attachment) {
    ExpandedName name;
    name.rules = rules;
    std::tie(name.head, name.extension) = AttachmentNameParts(item.storedName, item.number);
    name.namedFromFile = true;
    return name;
  }
  const ParsedTemplate parsed =
      ParseTemplate(byDefault ? DefaultTemplate(item.kind) : nameTemplate);
  ExpandedName name = Expand(parsed, contents, item, ogmChapters, rules);
  const bool trackKind = item.kind == ItemKind::Video || item.kind == ItemKind::Audio ||
                         item.kind == ItemKind::Subtitles;
  name.bareDot = byDefault && trackKind && name.extension.empty();
  return name;
}

std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(platform::PathSeparator());
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}


}  // namespace

std::optional<TemplateProblem> CheckNameTemplate(std::string_view nameTemplate) {
  if (nameTemplate.empty() || nameTemplate == kMediaServerNames) return std::nullopt;
  const ParsedTemplate parsed = ParseTemplate(nameTemplate);
  if (parsed.problem) return parsed.problem;
  if (nameTemplate.size() >= 2 && nameTemplate[1] == ':')
    return TemplateProblem{TemplateError::DriveLetter, {}};
  for (const Part& part : parsed.parts) {
    if (part.empty()) return TemplateProblem{TemplateError::EmptyFolderName, {}};
    if (part.size() == 1 && !part[0].placeholder && (part[0].text == "." || part[0].text == ".."))
      return TemplateProblem{TemplateError::DotFolder, {}};
  }
  return std::nullopt;
}

NameRules OutputNameRulesOf(const std::string& outFolder, const std::vector<std::string>& inputs) {
  if (!outFolder.empty()) return platform::NameRulesOfFolder(outFolder);
  for (const std::string& input : inputs) {
    const std::size_t cut = input.find_last_of(platform::PathSeparator());
    const std::string folder = cut == std::string::npos ? std::string(".") : input.substr(0, cut + 1);
    if (platform::NameRulesOfFolder(folder) == NameRules::Windows) return NameRules::Windows;
  }
  return platform::NativeNameRules();
}

std::string ExpandOutputName(std::string_view nameTemplate, const FileContents& contents,
                             const BatchItem& item, bool ogmChapters, NameRules rules) {
  return ExpandItem(nameTemplate, contents, item, ogmChapters, rules).Relative();
}

std::string ConverterProgram() {
  return platform::ApplicationFolder() + platform::ExecutableName("vessora-cli");
}

TBatchNamer::TBatchNamer(BatchNaming naming, std::string toolFolder)
    : FNaming(std::move(naming)), FToolFolder(std::move(toolFolder)), FClaims(FNaming.rules) {}

void TBatchNamer::UseRecord(const TRecord* record) { FClaims.UseRecord(record); }

void TBatchNamer::AddInput(const std::string& path) {
  FClaims.AddInput(platform::AbsolutePath(path));
}

FilePlan TBatchNamer::PlanFile(const FileContents& contents,
                               const std::vector<std::size_t>& selected, bool skipExisting) {
  const char separator = platform::PathSeparator();
  FilePlan plan;
  plan.run.sourceIncomplete = contents.incomplete;
  plan.folder = FNaming.outFolder.empty() ? FolderOf(contents.path)
                                          : platform::AbsolutePath(FNaming.outFolder);
  if (plan.folder.empty() || plan.folder.back() != separator) plan.folder += separator;
  const std::string& source = contents.path;
  const std::string baseName = SourceBaseName(source);
  const bool byDefault = IsDefaultTemplate(FNaming.nameTemplate);

  const NameRules rules = FNaming.rules;
  FClaims.AddInput(platform::AbsolutePath(source));
  FClaims.SetSource(platform::AbsolutePath(source));
  // Per planned output: where it comes from.
  std::map<std::string, OutputOrigin> origins;

  // The names an attachment must not take under the default names: those
  // every track, chapters and tags file of this source gets, as in the
  // single-file extraction.
  std::set<std::string> others;
  if (byDefault) {
    for (const char* mode : {"_chapters", "_tags"})
      for (const char* extension : {"xml", "ogm"})
        others.insert(ComparableName(ComposeOutputName(baseName, mode, extension, rules), rules));
    for (const BatchItem& item : contents.items)
      if (item.kind == ItemKind::Video || item.kind == ItemKind::Audio ||
          item.kind == ItemKind::Subtitles)
        others.insert(ComparableName(ExpandItem({}, contents, item, false, rules).FileName(), rules));
  }

  const bool matroska = FNaming.container == BatchNaming::TrackContainer::Matroska;
  std::vector<PlannedCommand> remuxes;
  // The mkvextract command's outputs, in command-line order.
  std::vector<std::string> extractOutputs;
  // Subtitle tracks made SRT after the extraction: what each conversion
  // reads and writes.
  struct Conversion {
    subtitles::SubtitleFormat format;
    std::string input, output, language;
  };
  std::vector<Conversion> conversions;
  // The media-server names given to this file's tracks so far.
  std::set<std::string> mediaNames;
  // A name with another extension: in place of the stream's, or after a
  // name whose last dot was not an {ext}.
  const auto withExtension = [](ExpandedName name, const char* extension) {
    if (!name.extensionFromPlaceholder && !name.extension.empty() && !name.bareDot)
      name.tail.append(".").append(name.extension);
    name.extension = extension;
    name.bareDot = false;
    return name;
  };
  // Modes in command order; the items come sorted by kind, so the outputs
  // follow the same order.
  std::string tracks, attachments, chapters, tags, timestamps, cuesheet;
  for (std::size_t index : selected) {
    if (index >= contents.items.size()) continue;
    const BatchItem& item = contents.items[index];
    // A subtitle track to be made SRT (one that is SRT already is written
    // as it is), and whether the SRT is all that is wanted of it.
    std::optional<subtitles::SubtitleFormat> format;
    if (item.kind == ItemKind::Subtitles && FNaming.subtitles != BatchNaming::SubtitleOutput::Keep)
      format = subtitles::SubtitleFormatOfCodec(item.codecId);
    const bool toSrt = format && *format != subtitles::SubtitleFormat::Srt;
    const bool srtOnly = toSrt && FNaming.subtitles == BatchNaming::SubtitleOutput::Srt;
    // An SRT track that is to be SRT is written as it is, whatever the
    // container of the other tracks.
    const bool srtAsItIs = format && *format == subtitles::SubtitleFormat::Srt &&
                           FNaming.subtitles == BatchNaming::SubtitleOutput::Srt;
    const bool remux = matroska && !srtOnly && !srtAsItIs &&
                       (item.kind == ItemKind::Video || item.kind == ItemKind::Audio ||
                        item.kind == ItemKind::Subtitles);
    // The name as it is written: a track put into a Matroska file of its
    // own ends in that file's extension, a track made SRT in "srt".
    const auto written = [&](int variant) {
      ExpandedName name =
          ExpandItem(FNaming.nameTemplate, contents, item, FNaming.ogmChapters, rules, variant);
      if (srtOnly) return withExtension(std::move(name), "srt");
      if (!remux) return name;
      return withExtension(std::move(name), item.kind == ItemKind::Video   ? "mkv"
                                            : item.kind == ItemKind::Audio ? "mka"
                                                                           : "mks");
    };
    int variant = 0;
    ExpandedName name = written(0);
    if (IsMediaServerNamed(FNaming.nameTemplate, item)) {
      // Two tracks of this file with one name as written (two audio tracks
      // of different codecs share one in Matroska files): the later one is
      // told apart by its title, else by a number.
      for (variant = 1; mediaNames.count(ComparableName(name.Relative(), rules)); ++variant) {
        if (variant == 1 && item.trackName.empty()) continue;
        name = written(variant);
      }
      --variant;
      mediaNames.insert(ComparableName(name.Relative(), rules));
    }
    std::string folder = plan.folder;
    for (const std::string& sub : name.folders) {
      folder.append(sub).push_back(separator);
      if (std::find(plan.subfolders.begin(), plan.subfolders.end(), folder.substr(0, folder.size() - 1)) ==
          plan.subfolders.end())
        plan.subfolders.push_back(folder.substr(0, folder.size() - 1));
    }
    std::string relative;
    for (const std::string& sub : name.folders) relative.append(sub).append("/");
    // An output the plan lists for the item.
    const auto list = [&](const std::string& path) {
      plan.items.push_back(index);
      plan.outputs.push_back(path);
      plan.relativeNames.push_back(relative + path.substr(folder.size()));
    };
    // No output lands on an input of the batch or on another output: such
    // a name gets "_2", "_3", ... before its extension.
    std::function<bool(const std::string&)> avoid;
    if (byDefault && item.kind == ItemKind::Attachment)
      avoid = [&](const std::string& candidate) {
        return others.count(ComparableName(std::string_view(candidate).substr(folder.size()), rules)) > 0;
      };
    const std::string srtKey = RecordItemKey(item) + ";srt";
    const std::string itemKey = srtOnly ? srtKey : RecordItemKey(item) + (remux ? ";mka" : "");
    const std::string path = FClaims.ClaimFirstFree(
        [&](const std::string& suffix) { return folder + name.FileName(suffix); },
        &plan.run.Renamed, avoid, itemKey);
    origins[path] = {itemKey, name.namedFromFile};
    const bool kept = skipExisting && FClaims.KeepsAsDone(path);
    if (kept)
      plan.run.Skipped.push_back(path);
    else
      list(path);

    if (toSrt) {
      // The SRT: the track as written itself, or beside it.
      std::string srt = srtOnly && !kept ? path : std::string();
      if (!srtOnly) {
        const ExpandedName srtName = withExtension(
            ExpandItem(FNaming.nameTemplate, contents, item, FNaming.ogmChapters, rules, variant),
            "srt");
        srt = FClaims.ClaimFirstFree(
            [&](const std::string& suffix) { return folder + srtName.FileName(suffix); },
            &plan.run.Renamed, {}, srtKey);
        origins[srt] = {srtKey, srtName.namedFromFile};
        if (skipExisting && FClaims.KeepsAsDone(srt)) {
          plan.run.Skipped.push_back(srt);
          srt.clear();
        } else {
          list(srt);
        }
      }
      if (!srt.empty()) {
        // The conversion reads the raw track as extracted now, else a copy
        // extracted for it alone, under the SRT's name with the track's
        // own extension.
        std::string input;
        if (!srtOnly && !remux && !kept) {
          input = path;
        } else {
          const std::string stem = srt.substr(0, srt.size() - 4);  // without ".srt"
          const std::string extension = CodecToExtension(item.codecId);
          input = FClaims.ClaimFirstFree(
              [&](const std::string& suffix) { return stem + suffix + "." + extension; }, nullptr);
          origins[input] = {RecordItemKey(item), false, true};
          tracks.append(" ")
              .append(std::to_string(item.toolId))
              .append(":")
              .append(QuoteArgument(platform::ToolPath(input)));
          extractOutputs.push_back(input);
        }
        conversions.push_back({*format, input, srt,
                               item.languageBcp47.empty() ? item.language : item.languageBcp47});
      }
    }
    if (kept || srtOnly) continue;

    const std::string quoted = QuoteArgument(platform::ToolPath(path));
    if (remux) {
      const char* selection = item.kind == ItemKind::Video
                                  ? " --video-tracks %1 --no-audio --no-subtitles"
                                  : item.kind == ItemKind::Audio
                                        ? " --audio-tracks %1 --no-video --no-subtitles"
                                        : " --subtitle-tracks %1 --no-video --no-audio";
      std::string chosen = selection;
      chosen.replace(chosen.find("%1"), 2, std::to_string(item.toolId));
      PlannedCommand command;
      command.Mode = "tracks";
      command.CommandLine = QuoteArgument(FToolFolder + platform::ExecutableName("mkvmerge"))
                                .append(" --ui-language ")
                                .append(platform::EnglishUiLanguage())
                                .append(" --output ")
                                .append(quoted)
                                .append(chosen)
                                .append(" --no-buttons --no-attachments --no-chapters "
                                        "--no-global-tags ")
                                .append(QuoteArgument(
                                    platform::ToolPath(platform::AbsolutePath(source))));
      command.Outputs = {path};
      command.Origins = {origins[path]};
      remuxes.push_back(std::move(command));
      continue;
    }
    extractOutputs.push_back(path);
    switch (item.kind) {
      case ItemKind::Video:
      case ItemKind::Audio:
      case ItemKind::Subtitles:
        tracks.append(" ").append(std::to_string(item.toolId)).append(":").append(quoted);
        break;
      case ItemKind::Attachment:
        attachments.append(" ").append(std::to_string(item.toolId)).append(":").append(quoted);
        break;
      case ItemKind::Chapters:
        chapters.append(FNaming.ogmChapters ? " chapters --simple " : " chapters ").append(quoted);
        break;
      case ItemKind::Tags: tags.append(" tags ").append(quoted); break;
      case ItemKind::Timestamps:
        timestamps.append(" ").append(std::to_string(item.toolId)).append(":").append(quoted);
        break;
      case ItemKind::CueSheet: cuesheet.append(" cuesheet ").append(quoted); break;
    }
  }
  if (plan.outputs.empty()) return plan;
  for (PlannedCommand& remuxed : remuxes) plan.run.Commands.push_back(std::move(remuxed));
  // Nothing left for mkvextract when every item was a remuxed track (and
  // then nothing to convert either: a conversion reads what it extracts).
  if (extractOutputs.empty()) return plan;

  PlannedCommand command;
  command.Mode = "batch";
  command.CommandLine = QuoteArgument(FToolFolder + platform::ExecutableName("mkvextract"))
                            .append(" --ui-language ")
                            .append(platform::EnglishUiLanguage())
                            .append(" ")
                            .append(QuoteArgument(platform::ToolPath(platform::AbsolutePath(source))));
  if (!tracks.empty()) command.CommandLine.append(" tracks").append(tracks);
  if (!attachments.empty()) command.CommandLine.append(" attachments").append(attachments);
  command.CommandLine.append(chapters).append(tags);
  if (!timestamps.empty()) command.CommandLine.append(" timestamps_v2").append(timestamps);
  command.CommandLine.append(cuesheet);
  for (const std::string& output : extractOutputs) {
    command.Outputs.push_back(output);
    command.Origins.push_back(origins[output]);
  }
  plan.run.Commands.push_back(std::move(command));
  // The conversions read the extracted tracks, so they come after it. The
  // track's language is one word ("--track-language=..."), whatever the
  // file holds; the input follows "--", so no name is taken as an option.
  for (const Conversion& conversion : conversions) {
    PlannedCommand convert;
    convert.Mode = subtitles::IsImageFormat(conversion.format) ? kOcrStep : kSrtStep;
    convert.CommandLine = QuoteArgument(FNaming.converter);
    if (!FNaming.converterLanguage.empty())
      convert.CommandLine.append(" --language ").append(QuoteArgument(FNaming.converterLanguage));
    convert.CommandLine.append(" convert --format ")
                              .append(subtitles::SubtitleFormatWord(conversion.format))
                              .append(" ")
                              .append(QuoteArgument("--track-language=" + conversion.language))
                              .append(" --output ")
                              .append(QuoteArgument(platform::ToolPath(conversion.output)))
                              .append(" -- ")
                              .append(QuoteArgument(platform::ToolPath(conversion.input)));
    convert.Outputs = {conversion.output};
    convert.Origins = {origins[conversion.output]};
    plan.run.Commands.push_back(std::move(convert));
  }
  return plan;
}

std::vector<FilePlan> PlanBatch(const std::vector<FileContents>& files,
                                const std::vector<SelectionRule>& rules,
                                const BatchNaming& naming, const std::string& toolFolder,
                                const std::vector<std::string>& otherInputs) {
  TBatchNamer namer(naming, toolFolder);
  for (const FileContents& file : files) namer.AddInput(file.path);
  for (const std::string& path : otherInputs) namer.AddInput(path);
  std::vector<FilePlan> plans;
  for (const FileContents& file : files) plans.push_back(namer.PlanFile(file, Select(file, rules)));
  return plans;
}

RunPlan PlanMatroskaRun(const FileContents& contents, const std::vector<std::string>& checkedKeys,
                        const std::string& folder, bool ogmChapters, NameRules rules,
                        const std::string& toolFolder, bool skipExisting,
                        const TRecord* record) {
  BatchNaming naming;
  naming.ogmChapters = ogmChapters;
  naming.container = BatchNaming::TrackContainer::Matroska;
  naming.rules = rules;
  return PlanItemsRun(contents, checkedKeys, folder, std::move(naming), toolFolder, skipExisting,
                      record);
}

RunPlan PlanItemsRun(const FileContents& contents, const std::vector<std::string>& checkedKeys,
                     const std::string& folder, BatchNaming naming, const std::string& toolFolder,
                     bool skipExisting, const TRecord* record) {
  const std::set<std::string> wanted(checkedKeys.begin(), checkedKeys.end());
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < contents.items.size(); ++i) {
    const std::string key = ItemListKey(contents.items[i]);
    if (!key.empty() && wanted.count(key)) selected.push_back(i);
  }
  naming.nameTemplate.clear();
  naming.outFolder = folder;
  TBatchNamer namer(std::move(naming), toolFolder);
  namer.UseRecord(record);
  return namer.PlanFile(contents, selected, skipExisting).run;
}

}  // namespace vessora
