#include <iostream>

#include "cli.h"
#include "vessora/platform/system.h"
#include "vessora/platform/termination.h"

int main(int argc, char** argv) {
  vessora::platform::PrepareConsoleOutput();
  const std::vector<std::string> args = vessora::platform::ProgramArguments(argc, argv);
  vessora::cli::CliOptions options;
  options.progress = vessora::platform::StandardErrorIsTerminal();
  return vessora::cli::RunCli(args, std::cout, std::cerr, options);
}
