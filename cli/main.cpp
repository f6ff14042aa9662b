#include <iostream>

#include "cli.h"
#include "vessora/platform/system.h"
#include "vessora/platform/termination.h"

int main(int argc, char** argv) {
  vessora::platform::PrepareConsoleOutput();
  const std::vector<std::string> args = vessora::platform::ProgramArguments(argc, argv);
  vessora::cli::CliOptions options;
  options.progress = vessora::platform::StandardErrorIsTerminal();
  const int status =
      vessora::cli::FinishStandardOutput(vessora::cli::RunCli(args, std::cout, std::cerr, options),
                                         std::cerr);
  std::cerr.flush();
  // A close, logoff or shutdown that came during a run waits for this: the
  // tool is gone and the unfinished files are removed by now.
  vessora::platform::CleanUpFinished();
  return status;
}
