#pragma once

// Selection rules: which items of every file of a batch are extracted.
//
// A file's item is taken when ANY rule takes it; a rule takes an item when
// ALL the conditions it gives hold. A condition a rule leaves empty holds for
// every item.
//
// The text form (the CLI's --select value, and how the window stores rules
// in the settings file, one rule per entry):
//
//   KIND[,KIND...][:LANG[,LANG...]][;codec=PREFIX[,PREFIX...]][;name=WORDS]
//                 [;default|;!default][;forced|;!forced]
//
//   KIND    a kind word (see ParseKindName), or "*" / "all" for any kind
//   LANG    ISO 639-2 ("chi", "und") or BCP 47 ("zh-Hans"); see LanguageMatches
//   codec=  codec ID prefixes ("S_TEXT/", "A_AAC"), ASCII case ignored
//   name=   words separated by blanks, every one of which must occur in the
//           track name (attachments: the stored name), ASCII case ignored
//   default / !default, forced / !forced: the track's flag must be set / not set
//
// Blanks around the parts are ignored. Examples: "subtitles:chi,zh-Hans",
// "chapters", "audio:jpn;codec=A_AAC", "subs:eng;forced",
// "subtitles;name=signs songs", "*:fre".
//
// Conditions about tracks (languages, codec, flags) never hold for the items
// that have none of them (attachments, chapters, tags, the cue sheet), so
// "*:fre" takes the French tracks only; name words are looked up in an
// attachment's stored name too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/batch_items.h"

namespace vessora {

struct SelectionRule {
  // Empty: any kind the file holds, which leaves out timestamps and the cue
  // sheet; those are made by the tool and taken only when named.
  std::vector<ItemKind> kinds;
  std::vector<std::string> languages;      // empty: any language
  std::vector<std::string> codecPrefixes;  // empty: any codec
  std::vector<std::string> nameWords;      // empty: any name
  std::optional<bool> isDefault;           // nullopt: either
  std::optional<bool> isForced;            // nullopt: either

  bool operator==(const SelectionRule&) const = default;
};

// Why a text is not a rule; the front ends word it.
enum class RuleError {
  Empty,             // nothing before the first ";"
  NoKind,            // no kind before the ":"
  EmptyKind,         // an empty kind between commas
  UnknownKind,       // word: the kind word
  EmptyLanguage,     // an empty language between commas
  UnknownLanguage,   // word: the language
  EmptyCondition,    // nothing between two semicolons
  CodecTwice,
  EmptyCodecPrefix,
  NameTwice,
  NoNameWords,       // "name=" without a word
  DefaultTwice,
  ForcedTwice,
  UnknownCondition,  // word: the condition as written
};

struct RuleProblem {
  RuleError code = RuleError::Empty;
  std::string word;  // the offending word, where the code has one
};

// A parsed rule, or why the text is not one.
struct ParsedRule {
  std::optional<SelectionRule> rule;
  std::optional<RuleProblem> problem;  // set exactly when `rule` is not
};

// Reads the text form. An empty text, an unknown kind word, an empty list
// item ("audio:,jpn"), an unknown ";part", or a part given twice is an error.
[[nodiscard]] ParsedRule ParseRule(std::string_view text);

// The text form of a rule, canonical: kind words as KindName gives them
// ("*" for any kind), parts in the order shown above. ParseRule of the
// result gives the same rule.
std::string FormatRule(const SelectionRule& rule);

// Whether `wanted` (a rule's language) names the item's language: equal to
// its ISO 639-2 value or to its BCP 47 value, ASCII case ignored, or a
// leading part of the BCP 47 value that ends at a subtag boundary ("zh"
// names "zh-Hans", "zh-Hans" names "zh-Hans-CN"; "zh-H" names nothing).
bool LanguageMatches(std::string_view wanted, const BatchItem& item);

// Whether `rule` takes `item` (all its conditions hold).
bool RuleTakes(const SelectionRule& rule, const BatchItem& item);

// The indexes (into contents.items, ascending) of the items that any of
// `rules` takes. No rules: nothing.
std::vector<std::size_t> Select(const FileContents& contents,
                                const std::vector<SelectionRule>& rules);

}  // namespace vessora
