#include "vessora/model/output_files.h"

#include <algorithm>
#include <filesystem>

#include "vessora/platform/system.h"

namespace vessora {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Control characters become '_': C0 and DEL as single bytes, C1 as their
// two-byte UTF-8 form (C2 80 .. C2 9F). The tools refuse such names, and a
// name holding a line break cannot be pasted into a script either.
std::string WithoutControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      out += '_';
    } else if (c == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += '_';
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(platform::PathSeparator());
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string_view CutToBytes(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  return text.substr(0, end);
}

std::string ComposeOutputName(std::string_view head, std::string_view tail,
                              std::string_view extension) {
  const std::string cleanHead = WithoutControls(head);
  std::string cleanTail = WithoutControls(tail);
  std::string cleanExtension = WithoutControls(extension);
  // An extension long enough to crowd out everything else is no extension
  // worth keeping whole; a quarter of the limit is far beyond any real one.
  constexpr std::size_t kLongestKeptExtension = kMaxFileNameBytes / 4;
  cleanExtension = std::string(CutToBytes(cleanExtension, kLongestKeptExtension));
  const std::size_t dotted = cleanExtension.empty() ? 0 : cleanExtension.size() + 1;
  // The tail keeps room for at least some of the head.
  const std::size_t tailRoom = kMaxFileNameBytes - dotted - kLongestKeptExtension;
  cleanTail = std::string(CutToBytes(cleanTail, tailRoom));

  const std::size_t headRoom = kMaxFileNameBytes - dotted - cleanTail.size();
  std::string name(CutToBytes(cleanHead, headRoom));
  name += cleanTail;
  if (name.empty()) name.push_back('_');
  if (!cleanExtension.empty()) name.append(".").append(cleanExtension);
  return name;
}

std::string WindowsSafeName(std::string text) {
  if (platform::PathSeparator() != '\\') return text;
  for (char& c : text)
    if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) c = '_';
  return text;
}

std::string FitOutputName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A leading dot starts a hidden file's name, not an extension.
  if (dot == std::string_view::npos || dot == 0) return ComposeOutputName(name);
  return ComposeOutputName(name.substr(0, dot), {}, name.substr(dot + 1));
}

std::string SourceBaseName(const std::string& path) {
  std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

bool NamesSameFile(const std::string& output, const std::string& source) {
  std::error_code ec;
  return output == source || std::filesystem::equivalent(output, source, ec);
}

std::vector<std::string> RunPlan::AllOutputs() const {
  std::vector<std::string> all;
  for (const PlannedCommand& command : Commands)
    all.insert(all.end(), command.Outputs.begin(), command.Outputs.end());
  return all;
}

std::vector<std::string> ExistingOutputs(const RunPlan& plan) {
  std::vector<std::string> existing;
  for (const std::string& path : plan.AllOutputs())
    if (platform::PathTaken(path) &&
        std::find(existing.begin(), existing.end(), path) == existing.end())
      existing.push_back(path);
  return existing;
}

std::string DescribeFiles(const std::vector<std::string>& paths, std::size_t maxShown) {
  std::string text;
  const std::size_t shown = std::min(paths.size(), maxShown);
  for (std::size_t i = 0; i < shown; ++i) {
    if (!text.empty()) text += '\n';
    text += FileNameOf(paths[i]);
  }
  if (paths.size() > shown) {
    if (!text.empty()) text += '\n';
    text.append("… 等 ").append(std::to_string(paths.size())).append(" 个文件");
  }
  return text;
}

OutputGuard::OutputGuard(RunPlan plan) : FPlan(std::move(plan)) {
  for (const PlannedCommand& command : FPlan.Commands) {
    std::vector<bool> existed;
    for (const std::string& path : command.Outputs) existed.push_back(platform::PathTaken(path));
    FExistedBefore.push_back(std::move(existed));
  }
}

std::vector<std::string> OutputGuard::RemovePartialOutputs(
    const std::vector<CommandResult>& results) {
  std::vector<std::string> removed;
  for (std::size_t i = 0; i < FPlan.Commands.size(); ++i) {
    if (i < results.size() && results[i].Finished()) continue;
    const PlannedCommand& command = FPlan.Commands[i];
    for (std::size_t k = 0; k < command.Outputs.size(); ++k) {
      const std::string& path = command.Outputs[k];
      if (FExistedBefore[i][k] || !platform::PathTaken(path)) continue;
      // The same path may be an output of an earlier, finished command of
      // this run; what that command wrote stays.
      bool keptElsewhere = false;
      for (std::size_t j = 0; j < i && j < results.size(); ++j) {
        const auto& outputs = FPlan.Commands[j].Outputs;
        if (results[j].Finished() && std::find(outputs.begin(), outputs.end(), path) != outputs.end())
          keptElsewhere = true;
      }
      if (keptElsewhere) continue;
      if (platform::RemoveFile(path)) removed.push_back(path);
    }
  }
  return removed;
}

FinishedRun OutputGuard::Finish(TConsoleRedirector& runner) {
  runner.WaitUntilEnded();
  FinishedRun run;
  run.Results = runner.Results();
  for (std::size_t i = 0; i < run.Results.size() && i < FPlan.Commands.size(); ++i) {
    CommandResult& result = run.Results[i];
    const PlannedCommand& command = FPlan.Commands[i];
    const bool redirected = command.Mode == "chapters" || command.Mode == "tags";
    if (!redirected || result.Finished() || result.errorCode != kRunnerChildEnded ||
        command.Outputs.empty())
      continue;
    constexpr std::size_t kEnoughForTheError = 64 * 1024;
    // The tool's warnings went into the file as well; they make an exit
    // status of 1 a finished run.
    if (result.exitStatus == 1 &&
        HasWarningLine(platform::ReadFileStart(command.Outputs[0], kEnoughForTheError))) {
      result.warned = true;
      continue;
    }
    // Only a file this run made can hold the tool's complaint.
    if (FExistedBefore[i][0]) continue;
    const std::string written = platform::ReadFileStart(command.Outputs[0], kEnoughForTheError);
    const std::string line = LastErrorLine(written);
    // The file starts with a byte order mark, which may stand before it.
    const std::size_t at = line.find("Error:");
    if (at == std::string::npos) continue;
    result.lastErrorLine = line.substr(at);
    result.output += written;
  }
  run.Removed = RemovePartialOutputs(run.Results);
  run.Written = WrittenOutputs(run.Results);
  run.Outcome = ClassifyResults(runner.Aborted(), run.Results);
  return run;
}

std::vector<std::string> OutputGuard::WrittenOutputs(
    const std::vector<CommandResult>& results) const {
  std::vector<std::string> written;
  for (std::size_t i = 0; i < FPlan.Commands.size() && i < results.size(); ++i) {
    if (!results[i].Finished()) continue;
    for (const std::string& path : FPlan.Commands[i].Outputs)
      if (platform::PathTaken(path) &&
          std::find(written.begin(), written.end(), path) == written.end())
        written.push_back(path);
  }
  return written;
}

}  // namespace vessora
