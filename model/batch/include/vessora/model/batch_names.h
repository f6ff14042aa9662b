#pragma once

// Naming templates and the plan of one batch file: the names of its outputs
// and the ONE mkvextract command line that writes them all in a single pass.
//
// Placeholders:
//   {name}    the source file's name without its last extension
//   {track}   the item number (tracks, their timestamps, attachments)
//   {id}      the id mkvextract takes (tracks, their timestamps, attachments)
//   {lang}    the track's ISO 639-2 language ("eng" when it has none), made
//             safe as today's names make it (SafeLanguagePart)
//   {bcp47}   the track's BCP 47 language, when the file has one
//   {type}    the kind's word (KindName): "audio", "chapters", ...
//   {codec}   the track's codec ID ("S_TEXT/UTF8" gives "S_TEXT_UTF8")
//   {title}   the track's name; for an attachment its stored name's last
//             component without the extension
//   {forced}  "forced" when the track's forced flag is set, else nothing
//   {default} "default" when the track's default flag is set, else nothing
//   {sdh}, {commentary}, {original}: the word when the track's hearing
//             impaired / commentary / original language flag is set, else
//             nothing
//   {delay}   the track's first timestamp in whole milliseconds: "0ms",
//             "120ms", "-17ms" (nothing when mkvmerge did not give it)
//   {lang2}   the ISO 639-1 code of the track's language where it has one
//             ("en"), else {lang} ("und")
//   {channels} the audio track's channels: "6ch"
//   {resolution} the video track's pixel size: "1920x1080"
//   {ext}     the extension: the codec table's for tracks, the stored name's
//             for attachments, "xml" (or "ogm" with OGM chapters) for
//             chapters, "xml" for tags, "txt" for timestamps, "cue" for the
//             cue sheet
// "/" (or "\") in the template makes a subfolder of the output folder,
// created when the file is extracted. "{{" and "}}" give literal braces.
//
// A placeholder that has no value for an item (its {lang} for chapters, its
// {forced} when the flag is not set, ...) gives nothing, and takes one
// separator (" ", ".", "_" or "-") with it: the one just before it, or, when
// it starts a name part, the one just after it. So "{name}.{lang}.{ext}"
// gives "ep1.fre.srt" for a track and "ep1.xml" for the chapters, and
// "{name}.{lang}.{forced}.{ext}" gives "ep1.eng.srt" or "ep1.eng.forced.srt".
// A name part that its placeholders would leave empty is filled again with
// stand-ins for them: {title} gives the source's name, {lang}, {lang2} and
// {bcp47} give "und" ("{title}.{ext}" gives "ep1.xml" for chapters without
// a title, "{lang}/{name}.{ext}" gives "und/ep1.xml" for the tags). A name
// part still empty becomes "_".
//
// The preset kMediaServerNames ("@media") names subtitles and audio as
// media servers read sidecar files: "{name}.{lang2}.{forced}.{sdh}.{ext}"
// ("ep1.en.srt", "ep1.en.forced.srt", "ep1.en.sdh.srt", "ep1.de.ac3"),
// except that Chinese whose script the track's tag states (by script or
// region) is "zh-Hans" or "zh-Hant" ("ep1.zh-Hant.srt"). Of
// two tracks of one file that would get the same name, the later one has
// its title after the language ("ep1.en.Commentary.srt"), or, without a
// title or when that is taken too, a number ("ep1.en.2.srt"). Every other
// kind keeps the default names.
//
// Every template applies to every kind. The default template
// (kDefaultNameTemplate, or an empty one) keeps the names of the single-file
// extraction for each kind:
//   tracks       {name}_track{track}_{lang}.{ext}   (an unknown codec's name
//                                                    ends in "." as it always has)
//   attachments  the stored name, as SafeAttachmentFileName makes it (also
//                keeping clear of the names the file's tracks, chapters and
//                tags get); a clash adds "_2", ... before the extension
//   chapters     {name}_chapters.{ext}   (xml, or ogm with OGM chapters)
//   tags         {name}_tags.xml
//   timestamps   {name}_track{track}_{lang}_timestamps.txt
//   cue sheet    {name}.cue
//
// Safety of every expanded name, whatever the template and the file hold:
// - values never add a folder: "/" and "\" in them become "_"; a part that
//   comes out "." or ".." becomes "_" or "__"; the output stays inside the
//   output folder (templates with "..", absolute paths, drive letters or
//   empty parts are refused by CheckNameTemplate);
// - each part is made ONE name by ComposeOutputName: control and bidi characters
//   become "_", at most kMaxFileNameLength long (by the rules' measure,
//   NameLength) with the extension (and what follows the last {name} or
//   {title}) kept, the value before it shortened;
// - every part is plain and visible (VisibleName: no leading dot on any
//   system; under the Windows rules no device name, no trailing dot or
//   blank, none of <>:"|?*);
// - no two outputs of a batch share a file and none lands on a file of the
//   batch (TNameClaims: by file identity; under the Windows rules case-blind
//   and without trailing dots): a later one gets "_2", "_3", ... before its
//   extension, and the plan lists it (RunPlan::Renamed).

#include <cstddef>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/batch_items.h"
#include "vessora/model/batch_rules.h"
#include "vessora/model/output_files.h"

namespace vessora {

// The template that keeps today's names (see above).
inline constexpr std::string_view kDefaultNameTemplate = "{name}_track{track}_{lang}.{ext}";

// The placeholders a template may use, without braces, in the order listed
// above.
inline constexpr std::string_view kNamePlaceholders[] = {
    "name",  "track", "id",      "lang",       "bcp47",    "type",    "codec",
    "title", "forced", "default", "ext",       "sdh",      "commentary", "original",
    "delay", "lang2", "channels", "resolution"};

// The media-server preset (see above): a template value of its own. The
// servers' rules for sidecar files it follows:
//   Jellyfin  https://jellyfin.org/docs/general/server/media/external-files
//             (the video's name, then a language, then flags such as
//             "forced" and "sdh", each after a ".")
//   Plex      https://support.plex.tv/articles/200471133-adding-local-subtitles-to-your-media/
//             ("Movie (Year).en.srt", ".en.forced.srt", ".en.sdh.srt";
//             ISO 639-1 codes)
//   Kodi      https://kodi.wiki/view/Subtitles (the video's name, a ".",
//             the language, the subtitle extension)
inline constexpr std::string_view kMediaServerNames = "@media";

// Why a name template cannot be used; the front ends word it.
enum class TemplateError {
  UnclosedBrace,       // a "{" without its "}"
  UnknownPlaceholder,  // word: the name between the braces
  LoneClosingBrace,    // a "}" without its "{"
  DriveLetter,         // it starts with "C:"
  EmptyFolderName,     // "a//b", a leading or trailing "/"
  DotFolder,           // a part that is "." or ".."
};

struct TemplateProblem {
  TemplateError code = TemplateError::UnclosedBrace;
  std::string word;  // the offending word, where the code has one
};

// Why `nameTemplate` cannot be used; nullopt when it can. Refused: an
// unknown placeholder, an unclosed "{" or a lone "}", a part that is empty
// ("a//b", a leading or trailing "/"), "." or "..", and a drive letter
// ("C:").
[[nodiscard]] std::optional<TemplateProblem> CheckNameTemplate(std::string_view nameTemplate);

// How a batch names its outputs.
struct BatchNaming {
  // The template; empty means kDefaultNameTemplate. Must pass
  // CheckNameTemplate.
  std::string nameTemplate;
  // Where the outputs go: empty for beside each source, else a folder
  // (made absolute; it must exist when the batch runs).
  std::string outFolder;
  // Chapters in the simple OGM form (mkvextract chapters --simple).
  bool ogmChapters = false;
  // How tracks are written: as the raw streams mkvextract gives, or each
  // as a one-track Matroska file that mkvmerge writes (".mkv" video,
  // ".mka" audio, ".mks" subtitles, timestamps and delay kept), one
  // mkvmerge command per track before the one mkvextract command for the
  // rest.
  enum class TrackContainer { Raw, Matroska };
  TrackContainer container = TrackContainer::Raw;
  // How subtitle tracks are written: as the file holds them; as SRT (image
  // tracks read by OCR, ASS, SSA and WebVTT converted; an SRT track is
  // written as it is); or both. A track becomes SRT by a command of its
  // own after the extraction ("ocr" for images, "srt" for text), which runs
  // `converter` on the extracted track:
  //   CONVERTER [--language UI] convert --format F --track-language=L
  //             --output OUT.srt -- IN
  // With Srt, the extracted track is an intermediate file of the run
  // (OutputOrigin::intermediate), under the SRT's name with the track's
  // own extension; a subtitle track that would be a Matroska file of its
  // own (TrackContainer::Matroska) is extracted as it is instead, for the
  // conversion (an SRT track is then simply written as it is). With Both, the SRT stands beside the track as written. The
  // SRT's name is the track's under the template with "srt" as its {ext};
  // in the record it is "tracks=N;srt".
  enum class SubtitleOutput { Keep, Srt, Both };
  SubtitleOutput subtitles = SubtitleOutput::Keep;
  // The converter (ConverterProgram()); needed unless subtitles is Keep.
  // `converterLanguage`: the language its messages are to be in ("zh_CN",
  // given as "--language"); empty for the system's.
  std::string converter;
  std::string converterLanguage;
  // The file-name rules the names are made for.
  NameRules rules = platform::NativeNameRules();
};

// The modes (PlannedCommand::Mode) of the commands that make a subtitle
// track SRT after the extraction: OCR of an image track, conversion of a
// text track. The front ends show them as steps of their own.
inline constexpr std::string_view kOcrStep = "ocr";
inline constexpr std::string_view kSrtStep = "srt";

// The program that makes extracted subtitles SRT: vessora-cli in the
// running program's folder (both programs are installed side by side).
std::string ConverterProgram();

// The name rules a batch's outputs are made for: those of the file system
// of `outFolder` (platform::NameRulesOfFolder, which judges a folder not yet
// made by its nearest existing ancestor); with no output folder (each
// output beside its source), the Windows rules when the folder of any of
// `inputs` needs them, since one set of rules names the whole batch and the
// Windows names are valid everywhere.
NameRules OutputNameRulesOf(const std::string& outFolder, const std::vector<std::string>& inputs);

// The output name of `item` under `nameTemplate`, relative to the output
// folder, parts joined with "/": safe as described above, before any
// collision with other outputs is resolved. For tests and previews.
std::string ExpandOutputName(std::string_view nameTemplate, const FileContents& contents,
                             const BatchItem& item, bool ogmChapters,
                             NameRules rules = platform::NativeNameRules());

// One file's part of a batch.
struct FilePlan {
  std::vector<std::size_t> items;  // the selected items (indexes into contents.items)
  // Per selected item, index for index: the output's full path, and its name
  // relative to the output folder (parts joined with "/", for showing).
  std::vector<std::string> outputs;
  std::vector<std::string> relativeNames;
  std::string folder;  // this file's output folder, ending in a separator
  // The subfolders the outputs need, full paths, each after its parent.
  std::vector<std::string> subfolders;
  // With TrackContainer::Matroska, first one mkvmerge command (Mode
  // "tracks") per selected video, audio and subtitle track:
  //   mkvmerge --ui-language L --output OUT --audio-tracks ID --no-video
  //            --no-subtitles --no-buttons --no-attachments --no-chapters
  //            --no-global-tags SOURCE
  // then the command below for the other items.
  // One command (Mode "batch") writing every output in one pass:
  //   mkvextract --ui-language L SOURCE tracks ID:OUT ... attachments ID:OUT ...
  //              chapters [--simple] OUT tags OUT timestamps_v2 ID:OUT ...
  //              cuesheet OUT
  // (modes without selected items left out); no command when nothing is
  // selected. Its Outputs are `outputs` in command-line order, so that
  // ExistingOutputs and OutputGuard apply to it as to a single-file run.
  // Its Renamed lists the outputs that got "_2", ... because their name was
  // an input's or an earlier output's.
  RunPlan run;
};

// Gives out the names of one batch, file after file, so that no two outputs
// of the batch share a file. Not thread-safe; one per batch.
class TBatchNamer {
 public:
  // `toolFolder`: the folder of mkvextract, ending in a separator (as
  // TMkvExtractor::ToolFolder).
  TBatchNamer(BatchNaming naming, std::string toolFolder);

  // A file of the batch: no output may land on it (compared by file
  // identity, see TNameClaims). Every input should be added before the
  // first PlanFile; PlanFile adds its own source in any case.
  void AddInput(const std::string& path);

  // Plans the file's selected items (indexes into contents.items, as Select
  // gives them). The names it gives are taken for every later call. With
  // `skipExisting`, an item whose output exists already is taken as done:
  // its name is still taken (so that the others get the names an earlier
  // run gave them), but it is left out of the plan's items and command and
  // listed in run.Skipped.
  FilePlan PlanFile(const FileContents& contents, const std::vector<std::size_t>& selected,
                    bool skipExisting = false);

  const BatchNaming& Naming() const { return FNaming; }

  // The record of earlier runs that planning asks (the names they gave a
  // source's outputs, which of them are done); none when null. Not owned.
  void UseRecord(const TRecord* record);

 private:
  BatchNaming FNaming;
  std::string FToolFolder;
  TNameClaims FClaims;  // the inputs, and the outputs given out
};

// The plans of `files` in order, through one TBatchNamer that knows every
// file as an input: what a batch run
// over these files would write (the run plans each file the same way once
// its turn comes), for a preview and for asking about existing outputs
// before a run.
// `otherInputs`: further files of the batch (not planned here) that no
// output may land on either.
std::vector<FilePlan> PlanBatch(const std::vector<FileContents>& files,
                                const std::vector<SelectionRule>& rules,
                                const BatchNaming& naming, const std::string& toolFolder,
                                const std::vector<std::string>& otherInputs = {});

// The single-file extraction of the item list's `checkedKeys` ("tracks=N",
// "attachments=N", "chapters") with every track in a one-track Matroska
// file of its own (TrackContainer::Matroska), under the single-file names
// (the default template) in `folder`: what the window and the CLI run
// instead of TMkvExtractor::PlanRun when tracks are to be remuxed. Keys
// that name no item of `contents` are ignored.
RunPlan PlanMatroskaRun(const FileContents& contents, const std::vector<std::string>& checkedKeys,
                        const std::string& folder, bool ogmChapters, NameRules rules,
                        const std::string& toolFolder, bool skipExisting = false,
                        const TRecord* record = nullptr);

// The same with `naming`'s track container and subtitle output (its
// template and output folder are not used: the single-file names in
// `folder`): what the window and the CLI run when tracks are remuxed or
// subtitles made SRT.
RunPlan PlanItemsRun(const FileContents& contents, const std::vector<std::string>& checkedKeys,
                     const std::string& folder, BatchNaming naming, const std::string& toolFolder,
                     bool skipExisting = false, const TRecord* record = nullptr);

}  // namespace vessora
