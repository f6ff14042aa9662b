// Prints the arguments the C runtime split from its command line, each as
// "<bytes>:<UTF-8 text>\n", so that a test sees exactly which words a
// quoted command line delivered, line breaks and all.

#include <string>

#include "stand_in_common.h"

int wmain(int argc, wchar_t** argv) {
  for (const std::string& word : standin::Arguments(argc, argv))
    standin::Out(std::to_string(word.size()) + ":" + word + "\n");
  return 0;
}
