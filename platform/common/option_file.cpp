#include "option_file.h"

#include <nlohmann/json.hpp>

#include "vessora/platform/files.h"

namespace vessora::platform::detail {

std::string WriteOptionFile(const std::vector<std::string>& arguments, Error* error) {
  std::string text;
  try {
    // Not ASCII-escaped: the tools read the file as UTF-8 either way, and
    // the plain text is what a person looking into the file expects.
    text = nlohmann::json(arguments).dump(-1, ' ', false);
  } catch (const nlohmann::json::exception&) {
    // An argument that is no valid UTF-8 cannot go into the file.
    if (error) *error = InvalidArgumentError();
    return {};
  }
  return WriteTemporaryFile("vessora-arguments-", ".json", text, error);
}

}  // namespace vessora::platform::detail
