#include "option_file.h"

#include <nlohmann/json.hpp>

#include "vessora/platform/files.h"

namespace vessora::platform::detail {

std::string WriteOptionFile(const std::vector<std::string>& arguments, std::string* error) {
  std::string text;
  try {
    // Not ASCII-escaped: the tools read the file as UTF-8 either way, and
    // the plain text is what a person looking into the file expects.
    text = nlohmann::json(arguments).dump(-1, ' ', false);
  } catch (const nlohmann::json::exception&) {
    if (error) *error = "an argument is no valid UTF-8 and cannot go into an option file";
    return {};
  }
  return WriteTemporaryFile("vessora-arguments-", ".json", text, error);
}

}  // namespace vessora::platform::detail
