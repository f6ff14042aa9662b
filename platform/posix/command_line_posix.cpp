// POSIX quoting: a subset of the POSIX shell's word rules, so that our own
// splitter and a shell read a line the same way.
//
//   "..."   double quotes; inside, \ escapes only " \ $ ` and newline
//   '...'   single quotes; everything literal, control characters included
//   \c      outside quotes, the next character literally
//   blanks (space, tab, newline) separate words; adjacent pieces join.

#include "vessora/platform/command_line.h"


namespace vessora::platform {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Characters that change meaning inside double quotes in a shell (and "!"
// for an interactive bash's history expansion).
bool SpecialInDoubleQuotes(char c) {
  return c == '"' || c == '\\' || c == '$' || c == '`' || c == '!';
}

}  // namespace

std::string QuoteArgument(std::string_view argument) {
  bool plain = true;
  for (char c : argument)
    if (IsControl(static_cast<unsigned char>(c)) || SpecialInDoubleQuotes(c)) plain = false;
  std::string out;
  out.reserve(argument.size() + 8);
  if (plain) {
    out += '"';
    out += argument;
    out += '"';
    return out;
  }
  // Single quotes take everything literally, control characters included;
  // only the single quote itself has to step outside: ' -> '\''.
  out += '\'';
  for (char c : argument) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  out += '\'';
  return out;
}

std::string ScriptLine(std::string_view commandLine) { return std::string(commandLine); }

const char* ScriptExtension() { return ".sh"; }

std::vector<std::string> SplitCommandLine(std::string_view line, bool* ok) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool good = true;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) {
        words.push_back(std::move(word));
        word.clear();
        inWord = false;
      }
      ++i;
    } else if (c == '"') {
      inWord = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i];
        if (d == '"') { closed = true; ++i; break; }
        if (d == '\\' && i + 1 < n &&
            (line[i + 1] == '"' || line[i + 1] == '\\' || line[i + 1] == '$' ||
             line[i + 1] == '`' || line[i + 1] == '\n')) {
          if (line[i + 1] != '\n') word += line[i + 1];
          i += 2;
          continue;
        }
        word += d;
        ++i;
      }
      if (!closed) good = false;
    } else if (c == '\'') {
      inWord = true;
      ++i;
      std::size_t end = line.find('\'', i);
      if (end == std::string_view::npos) {
        word.append(line.substr(i));
        i = n;
        good = false;
      } else {
        word.append(line.substr(i, end - i));
        i = end + 1;
      }
    } else if (c == '\\') {
      inWord = true;
      if (i + 1 < n) {
        if (line[i + 1] != '\n') word += line[i + 1];  // line continuation
        i += 2;
      } else {
        ++i;  // a lone trailing backslash stands for nothing
      }
    } else {
      inWord = true;
      word += c;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  if (ok) *ok = good;
  return words;
}

}  // namespace vessora::platform
