// Windows quoting: the rules by which the C runtime and CommandLineToArgvW
// split a process's command line, so that a line built here reaches the
// child as exactly the words it was built from.
//
//   "..."        a quoted piece; blanks inside it belong to the word
//   2n \ + "     n backslashes, and the quote opens or closes a piece
//   2n+1 \ + "   n backslashes and a literal quote
//   n \ (no ")   n backslashes, as they are
//   "" inside a quoted piece: a literal quote, and the piece ends there
//      (CommandLineToArgvW's reading; the newer C runtimes stay inside,
//      which is why QuoteArgument never writes "" within a piece)
//   blanks (space, tab; line breaks too) separate words outside quotes.
//
// Every argument is put in double quotes, with quotes escaped as \" and the
// backslashes before them (and before the closing quote) doubled. cmd.exe
// reads such a line by its own rules (it expands %NAME% inside quotes, and
// takes \" as a quote that ends one): ScriptLine escapes for them.

#include "vessora/platform/command_line.h"

namespace vessora::platform {

std::string QuoteArgument(std::string_view argument) {
  std::string out;
  out.reserve(argument.size() + 8);
  out += '"';
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
      out += '"';
    } else {
      out.append(backslashes, '\\');
      out += c;
    }
    backslashes = 0;
  }
  // Before the closing quote, every backslash must be doubled.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string ScriptLine(std::string_view commandLine) {
  std::string out;
  out.reserve(commandLine.size() + 16);
  bool quoted = false;
  for (char c : commandLine) {
    switch (c) {
      case '"':
        quoted = !quoted;
        out += c;
        break;
      case '%':
        out += "%%";
        break;
      case '^':
      case '&':
      case '|':
      case '<':
      case '>':
      case '(':
      case ')':
        if (!quoted) out += '^';
        out += c;
        break;
      default:
        out += c;
    }
  }
  return out;
}

const char* ScriptExtension() { return ".bat"; }

std::vector<std::string> SplitCommandLine(std::string_view line, bool* ok) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      if (inWord) {
        words.push_back(std::move(word));
        word.clear();
        inWord = false;
      }
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      std::size_t count = 0;
      while (i < n && line[i] == '\\') {
        ++count;
        ++i;
      }
      if (i < n && line[i] == '"') {
        word.append(count / 2, '\\');
        if (count % 2 == 1) {
          word += '"';
          ++i;
        }
        // An even count leaves the quote to open or close a piece below.
      } else {
        word.append(count, '\\');
      }
      continue;
    }
    if (c == '"') {
      if (quoted && i + 1 < n && line[i + 1] == '"') {
        word += '"';
        quoted = false;
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    word += c;
    ++i;
  }
  if (inWord) words.push_back(std::move(word));
  if (ok) *ok = !quoted;
  return words;
}

}  // namespace vessora::platform
