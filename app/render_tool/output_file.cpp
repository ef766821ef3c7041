#include "app/render_tool/output_file.h"

namespace landscape {

OutputFile::OutputFile(const std::string& path) {
    std::string reason;
    opened_ = output_system::open(path, reason);
    if (!opened_) failure_ = reason;
}

OutputFile::~OutputFile() {
    // Still set after a failed write or commit, so the leftovers are cleared here.
    if (opened_) output_system::abandon(*opened_);
}

void OutputFile::write(std::string_view bytes) {
    if (failure_ || bytes.empty()) return;
    std::string reason;
    if (!output_system::writeAll(*opened_, bytes, reason)) failure_ = reason;
}

std::optional<std::string> OutputFile::finish() {
    if (!failure_) {
        failure_ = output_system::commit(*opened_);
        if (!failure_) opened_.reset();  // in place now: nothing to abandon
    }
    return failure_;
}

}  // namespace landscape
