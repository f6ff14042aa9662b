#pragma once

// The machine-readable listing of `vessora-cli list --json`: one JSON
// document for the whole run, an array with one object per file. The field
// names are the README's ("list --json") and the schema's
// (cli/list_schema.json); they stay as they are.

#include <string>
#include <vector>

#include "vessora/model/batch_items.h"

namespace vessora::cli {

// One file of the listing: its items as the batch reads them, and the list
// keys of the lines `list` prints (tracks=N, attachments=N, chapters).
struct ListedFile {
  FileContents contents;
  std::string documentType;  // "matroska", "webm"; empty when the report has none
};

// The document, indented, ending in a newline.
std::string ListingJson(const std::vector<ListedFile>& files);

}  // namespace vessora::cli
