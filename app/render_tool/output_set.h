#pragma once
// Where the batch tool's outputs go, all of them together. Each is opened
// before the run as the shell's `>` opens it, the system following every
// link, but nothing is truncated; so two outputs that reach one place are
// found before anything is written. A stream (standard output under any of
// its names, a device, a pipe) is written as it comes. A file changes only
// once every output is complete, and not at all when any failed: a
// temporary file beside it, flushed to the disk, then takes its place with
// its mode and owner; where a new file could not keep what the file is (an
// owner that cannot be given back, other hard links) or its folder takes
// no new file, the finished bytes are written into the file itself, as
// `>` would write them. Paths are UTF-8 on every system.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/render_tool/output_system.h"
#include "formats/text_buffer.h"

namespace landscape {

class OutputSet {
public:
    struct Request {
        std::string option;   // "--heights"
        std::string path;     // "-" for standard output
        bool binary = false;  // no terminal takes it
        // The screen's rows: always 25 lines, so one other output may follow
        // them on standard output.
        bool sharesStandardOutput = false;
    };

    // Opens every output; a failure is told when that output is delivered.
    explicit OutputSet(const std::vector<Request>& requests);
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    // Whatever is not in place by now is given up: no file changed, nothing
    // left behind.
    ~OutputSet();

    // Before anything is written: two outputs that reach one place, or
    // nothing.
    std::optional<std::string> clash() const;
    // Before anything is written: an output that cannot go where it is
    // asked to (binary bytes onto a terminal), or nothing.
    std::optional<std::string> refusal() const;

    // The output of `option`, made by `fill`: a stream's bytes written as
    // they come, a file's kept for finish(). The line that tells why it
    // failed, or nothing.
    std::optional<std::string> deliver(std::string_view option, const std::function<void(TextBuffer&)>& fill);
    // `option` could not be made: the line that tells why.
    std::string fail(std::string_view option, const std::string& reason);
    // Once each output is delivered: every file put in its place, or, when
    // any output failed, none. The lines that tell what failed.
    std::vector<std::string> finish();

private:
    struct Entry {
        Request request;
        std::unique_ptr<output_system::Opened> opened;
        std::optional<std::string> failure;
        std::string kept;  // the bytes of a file written in place
        bool delivered = false;
    };
    Entry& entryOf(std::string_view option);
    std::string failureLine(Entry& entry);

    std::vector<Entry> entries_;
    bool failed_ = false;
};

// Before anything is written: a write to a closed pipe or beyond the size
// limit fails with a reason (EPIPE, EFBIG) instead of ending the process by
// a signal, a standard stream that was closed stays closed (no file the
// tool opens takes its number), so writing to it fails too, and a signal
// that ends the process first removes the files made on the way.
void prepareOutputs();

}  // namespace landscape
