#include "vessora/model/byte_order_mark.h"

#include "vessora/platform/files.h"

namespace vessora {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsTextSubtitleFile(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t separator = path.find_last_of("/\\");
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
    return false;
  std::string extension;
  for (char c : path.substr(dot + 1)) extension += Lower(c);
  return extension == "srt" || extension == "ssa" || extension == "ass" || extension == "vtt" ||
         extension == "usf";
}

namespace {

// The file and what the system said about it.
std::string Describe(const std::string& path, const platform::Error& error) {
  return error.path.empty() ? path + ": " + error.message : error.Text();
}

}  // namespace

BomRemoval RemoveByteOrderMarks(const std::vector<std::string>& paths) {
  BomRemoval result;
  for (const std::string& path : paths) {
    if (!IsTextSubtitleFile(path)) continue;
    std::string contents;
    if (const auto error = platform::ReadWholeFile(path, &contents)) {
      result.failed.push_back(Describe(path, *error));
      continue;
    }
    if (!std::string_view(contents).starts_with(kUtf8Bom)) continue;
    if (const auto error =
            platform::ReplaceFileAtomically(path, contents.substr(kUtf8Bom.size()))) {
      result.failed.push_back(Describe(path, *error));
      continue;
    }
    result.rewritten.push_back(path);
  }
  return result;
}

}  // namespace vessora
