#include <iostream>

#include "cli.h"
#include "vessora/platform/termination.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vessora::cli::CliOptions options;
  options.progress = vessora::platform::StandardErrorIsTerminal();
  return vessora::cli::RunCli(args, std::cout, std::cerr, options);
}
