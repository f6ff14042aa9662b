#pragma once

// mkvmerge's identification of a file (`mkvmerge -J`): the items it holds,
// read from JSON, where every string is escaped.
//
// mkvinfo prints track names, attachment names and descriptions, chapter
// strings and tags as they are stored, so a line break inside one of them
// makes lines that read as tracks or attachments of their own, or that
// shadow real ones. The identification is the check on the report, and the
// source of the item list when the two disagree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vessora {

class TMkvInfo;

struct IdentifiedTrack {
  std::uint64_t id = 0;  // the track id of mkvmerge and mkvextract (0-based)
  std::optional<std::uint64_t> number;  // the file's own track number
  std::string type;                     // "video", "audio", "subtitles", ...
  std::string codecId;
  std::string language;  // ISO 639-2; "eng" when the file names none
  std::optional<std::string> name;
  std::optional<std::string> languageIetf;  // BCP 47, when mkvmerge gives one
  std::optional<bool> isDefault;            // the "default track" flag
  std::optional<bool> isForced;             // the "forced display" flag
  std::optional<std::uint64_t> channels;
  std::optional<std::uint64_t> samplingFrequency;  // whole hertz
  std::optional<std::uint64_t> uid;
  std::optional<bool> isEnabled;           // the "enabled" flag
  std::optional<bool> hearingImpaired;     // flag_hearing_impaired
  std::optional<bool> visualImpaired;      // flag_visual_impaired
  std::optional<bool> textDescriptions;    // flag_text_descriptions
  std::optional<bool> original;            // flag_original
  std::optional<bool> commentary;          // flag_commentary
  std::optional<std::int64_t> minimumTimestamp;  // nanoseconds: the track's delay
  std::optional<std::uint64_t> pixelWidth, pixelHeight;  // from pixel_dimensions "WxH"
};

struct IdentifiedAttachment {
  std::uint64_t id = 0;  // the attachment id of mkvextract (1-based)
  std::string fileName;
  std::string mimeType;
  std::string description;  // empty when there is none
  std::uint64_t size = 0;
};

struct Identification {
  bool recognized = false;          // mkvmerge knows the container
  std::string containerType;        // its name for it: "Matroska" (WebM too), "QuickTime/MP4", ...
  std::optional<std::uint64_t> durationNs;  // the container's duration
  std::vector<std::string> errors;  // what mkvmerge could not read
  // What mkvmerge warned of: among others that it stopped reading the
  // headers at a damaged or cut element, so that what lay beyond it
  // (chapters, tags) is missing here.
  std::vector<std::string> warnings;
  std::vector<IdentifiedTrack> tracks;            // ordered by id
  std::vector<IdentifiedAttachment> attachments;  // ordered by id
  // The chapter atoms directly below the editions, over every edition
  // (mkvmerge does not say how many editions there are).
  std::uint64_t chapterAtoms = 0;
  bool hasChapters = false;
  // The file holds tags (global or of a track). mkvinfo stops at the first
  // cluster and so often never reaches them: only mkvmerge tells.
  bool hasTags = false;
};

// For a file cut short whose identification warned (mkvmerge stopped
// reading its headers early, see Identification::warnings) and names no
// chapters: takes the number of chapter atoms from the report, which read
// them, so that the chapters stay listed. Changes nothing otherwise.
void TakeChaptersFromReport(const TMkvInfo& info, Identification& identification);

// Reads the output of `mkvmerge -J`; nullopt when it is not a JSON object.
// Missing or mistyped members read as absent.
std::optional<Identification> ParseIdentification(std::string_view json);

// Compares the report tree with the identification in everything the item
// list, the batch rules and the extraction read from it: the number of
// tracks and of attachments; each track's number, type, codec ID, language (a
// missing one is "eng" on both sides), name, BCP 47 language (where both
// sides give one), default and forced flags (where the identification
// gives them; a flag the report leaves out has Matroska's default: default
// set, forced not), and, for audio, the channels and sampling frequency the
// report shows; each attachment's name, MIME type, size and
// description; and the number of chapter atoms. A string of the
// identification is compared as the report would show it: cut at the
// parser's 255-character line limit and trimmed; one holding a line break
// can never match, since the report would have broken it into lines.
//
// Returns false, leaving `info` as it was, when anything differs. Returns
// true when all is the same, after giving every track and attachment name
// that the line limit cut its full text, so that a long attachment name
// keeps its extension, and every track whose report shows no BCP 47
// language the identification's (mkvmerge derives one from the ISO 639-2
// value), as a node of its own; likewise every track's first timestamp
// (kMinimumTimestampLabel), which the report never shows.
bool ReconcileReport(TMkvInfo& info, const Identification& identification);

// Replaces the tree with one built from the identification alone, in the
// shape the item list and the extraction read: the EBML head node, then the
// segment with "Segment information" ("Duration", when mkvmerge gives one),
// "Segment tracks" (one "A track" per track: "Track number", "Track UID",
// "Track type", "Codec ID", "Language", "Language (IETF BCP 47)", "Name",
// the flags under mkvinfo's labels ("\"Default track\" flag", "\"Forced
// display\" flag", "\"Enabled\" flag", "\"Hearing impaired\" flag",
// "\"Visual impaired\" flag", "\"Text descriptions\" flag", "\"Original
// language\" flag", "\"Commentary\" flag"), kMinimumTimestampLabel, "Video
// track" with "Pixel width" and "Pixel height", "Audio track" with
// "Channels" and "Sampling frequency"), "Attachments" ("Attached": "File
// name", "Mime type", "File data, size", "File description") and "Chapters"
// (one edition holding chapterAtoms "ChapterAtom" nodes). Built node by node,
// so no string can add structure. An item of the file that mkvmerge left out
// (ids skip a number) keeps its place as an empty node, so that every item
// keeps its mkvextract id.
void BuildTreeFromIdentification(const Identification& identification, TMkvInfo& info);

}  // namespace vessora
