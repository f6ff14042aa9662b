#include "vessora/app/profile_file.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

// Only the narrow (UTF-8 in, UTF-8 out) variant is used, which needs none of
// SimpleIni's converters. Debian's copy of the header keeps the template
// bodies behind SI_IMPLEMENTATION (its shared library holds instances for
// other converters); upstream's has them always, where the define is inert.
// This is the only file that includes it, so the bodies exist once.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "vessora/platform/files.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

constexpr std::size_t kMaxStringCodePoints = 2047;

std::optional<int> ParseHex(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<int> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would accept a second sign, which is no whole number.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<int> ParseInteger(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseHex(text.substr(2));
  return ParseDecimal(text);
}

// Counts lead bytes, so a sequence is cut whole; invalid UTF-8 is counted
// byte by byte and passed through.
std::string CutToCodePoints(std::string text, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    if (continuation) continue;
    if (count == limit) {
      text.resize(i);
      break;
    }
    ++count;
  }
  return text;
}

bool IsBlankOrComment(std::string_view line) {
  std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// SimpleIni keeps a comment only with the section or key that follows it;
// comment lines after the last key would be lost on the next save. Returns
// them (from the first comment line on), or nothing when there are none.
std::string TrailingComments(std::string_view data) {
  std::size_t firstComment = std::string_view::npos;
  for (std::size_t lineStart = 0; lineStart < data.size();) {
    std::size_t end = data.find('\n', lineStart);
    end = end == std::string_view::npos ? data.size() : end;
    std::string_view line = data.substr(lineStart, end - lineStart);
    if (!IsBlankOrComment(line))
      firstComment = std::string_view::npos;
    else if (firstComment == std::string_view::npos && line.find_first_not_of(" \t\r") != std::string_view::npos)
      firstComment = lineStart;
    lineStart = end + 1;
  }
  if (firstComment == std::string_view::npos) return {};
  std::string trailer(data.substr(firstComment));
  if (trailer.back() != '\n') trailer += '\n';
  return trailer;
}

}  // namespace

struct ProfileFile::Impl {
  std::string path;
  std::string fallback;
  // The file read: `path`, or `fallback` while nothing stands at `path`.
  std::string readFrom;
  CSimpleIniA ini{/*a_bIsUtf8=*/true, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false};
  // Why a file that exists at `path` could not be read; empty if it could.
  std::string loadError;
  std::string trailingComments;
};

ProfileFile::ProfileFile(std::string path, std::string fallback)
    : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  impl_->fallback = std::move(fallback);
  impl_->readFrom = !impl_->fallback.empty() && !platform::PathTaken(impl_->path) &&
                            platform::PathTaken(impl_->fallback)
                        ? impl_->fallback
                        : impl_->path;
  // The profile format knows no quoting and no spaces around "=": values are
  // exactly the text after the first "=".
  impl_->ini.SetSpaces(false);
  impl_->ini.SetQuotes(false);
  std::string data;
  if (const auto error = platform::ReadWholeFile(impl_->readFrom, &data))
    impl_->loadError = error->Text();
  else
    impl_->loadError.clear();
  if (impl_->loadError.empty() && !data.empty()) {
    impl_->ini.LoadData(data.data(), data.size());
    impl_->trailingComments = TrailingComments(data);
  }
}

ProfileFile::~ProfileFile() = default;

const std::string& ProfileFile::Path() const { return impl_->readFrom; }

int ProfileFile::ReadInteger(const char* section, const char* key, int defaultValue) const {
  const char* value = impl_->ini.GetValue(section, key, nullptr);
  if (value == nullptr) return defaultValue;
  return ParseInteger(value).value_or(defaultValue);
}

bool ProfileFile::ReadBool(const char* section, const char* key, bool defaultValue) const {
  const char* value = impl_->ini.GetValue(section, key, nullptr);
  if (value == nullptr) return defaultValue;
  std::optional<int> number = ParseInteger(value);
  return number ? *number != 0 : defaultValue;
}

std::string ProfileFile::ReadString(const char* section, const char* key,
                                    const std::string& defaultValue) const {
  const char* value = impl_->ini.GetValue(section, key, nullptr);
  return CutToCodePoints(value != nullptr ? std::string(value) : defaultValue,
                         kMaxStringCodePoints);
}

void ProfileFile::WriteInteger(const char* section, const char* key, int value) {
  impl_->ini.SetValue(section, key, std::to_string(value).c_str());
}

void ProfileFile::WriteBool(const char* section, const char* key, bool value) {
  impl_->ini.SetValue(section, key, value ? "1" : "0");
}

void ProfileFile::WriteString(const char* section, const char* key, const std::string& value) {
  std::string line = value.substr(0, value.find_first_of("\r\n"));
  impl_->ini.SetValue(section, key, line.c_str());
}

std::vector<std::string> ProfileFile::Sections() const {
  CSimpleIniA::TNamesDepend names;
  impl_->ini.GetAllSections(names);
  // SimpleIni keeps the order of loading in each entry's nOrder.
  names.sort(CSimpleIniA::Entry::LoadOrder());
  std::vector<std::string> sections;
  for (const CSimpleIniA::Entry& entry : names) sections.emplace_back(entry.pItem);
  return sections;
}

void ProfileFile::RemoveSection(const char* section) { impl_->ini.Delete(section, nullptr); }

bool ProfileFile::Save(std::string* error) {
  std::string ignored;
  std::string& reason = error != nullptr ? *error : ignored;
  reason.clear();

  if (!impl_->loadError.empty()) {
    reason = "not overwriting what could not be read (" + impl_->loadError + ")";
    return false;
  }

  std::string contents;
  if (impl_->ini.Save(contents, /*a_bAddSignature=*/false) < 0) {
    reason = "cannot format the settings for " + impl_->path;
    return false;
  }
  if (!impl_->trailingComments.empty()) {
    if (!contents.empty()) contents += '\n';
    contents += impl_->trailingComments;
  }

  const auto first = platform::ReplaceFileAtomically(impl_->path, contents);
  if (!first) return true;
  reason = first->Text();
  if (impl_->fallback.empty() || platform::PathTaken(impl_->path)) return false;
  const auto second = platform::ReplaceFileAtomically(impl_->fallback, contents);
  if (!second) {
    reason.clear();
    return true;
  }
  reason += "; " + second->Text();
  return false;
}

}  // namespace vessora
