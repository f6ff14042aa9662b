// Quoting and splitting, fed with arbitrary bytes.
//
//   - The input split at NUL bytes is a list of words (empty ones too):
//     each word quoted alone must split back to exactly itself, and all of
//     them quoted and joined with blanks must split back to the list.
//   - The input as a whole is a command line: splitting it must not fail in
//     any way, and the words it gives must survive quoting again.
//
// A broken rule aborts with a message, so that libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/platform/command_line.h"
#include "visible.h"

namespace {

using vessora::fuzz::Visible;
using vessora::platform::QuoteArgument;
using vessora::platform::SplitCommandLine;

[[noreturn]] void Fail(const char* what, std::string_view line) {
  std::fprintf(stderr, "quote_split_fuzzer: %s\n  line: %s\n", what, Visible(line).c_str());
  std::abort();
}

// Quotes every word and joins them with one blank.
std::string Join(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += QuoteArgument(word);
  }
  return line;
}

void CheckRoundTrip(const std::vector<std::string>& words, const char* what) {
  for (const std::string& word : words) {
    const std::string quoted = QuoteArgument(word);
    bool ok = false;
    const std::vector<std::string> back = SplitCommandLine(quoted, &ok);
    if (!ok || back.size() != 1 || back[0] != word) Fail("a quoted word splits differently", quoted);
  }
  const std::string line = Join(words);
  bool ok = false;
  if (SplitCommandLine(line, &ok) != words || !ok) Fail(what, line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t nul = input.find('\0', start);
    words.emplace_back(input.substr(start, nul == std::string_view::npos ? nul : nul - start));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  CheckRoundTrip(words, "words quoted and joined split differently");

  bool ok = true;
  const std::vector<std::string> split = SplitCommandLine(input, &ok);
  CheckRoundTrip(split, "words split from a line do not survive quoting again");
  return 0;
}
