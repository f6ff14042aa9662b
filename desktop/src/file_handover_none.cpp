// Linux: the file managers start one process with all selected files, so
// there is nothing to gather.

#include "vessora/desktop/file_handover.h"

namespace vessora {

struct FileHandover::Impl {};

FileHandover::FileHandover(const QStringList&, int, const QString&) {}

FileHandover::~FileHandover() = default;

bool FileHandover::HandedOver() const { return false; }

void FileHandover::Deliver(std::function<void(const QStringList&)>) {}

}  // namespace vessora
