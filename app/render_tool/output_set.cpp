#include "app/render_tool/output_set.h"

#include <algorithm>

#include "app/command_line/printable.h"

namespace landscape {

using output_system::Route;

OutputSet::OutputSet(const std::vector<Request>& requests) {
    entries_.resize(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) entries_[i].request = requests[i];
    // The process's own descriptors first: a descriptor opened for a file
    // must not pass for one of them.
    for (Entry& entry : entries_) {
        std::string reason;
        entry.opened = output_system::openDescriptor(entry.request.path, reason);
        if (!reason.empty()) entry.failure = reason;
    }
    for (Entry& entry : entries_) {
        if (entry.opened || entry.failure) continue;
        std::string reason;
        entry.opened = output_system::openPath(entry.request.path, reason);
        if (!entry.opened) entry.failure = reason;
    }
}

OutputSet::~OutputSet() = default;

std::optional<std::string> OutputSet::clash() const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        for (std::size_t j = i + 1; j < entries_.size(); ++j) {
            const Entry& a = entries_[i];
            const Entry& b = entries_[j];
            if (a.request.sharesStandardOutput || b.request.sharesStandardOutput) continue;
            const std::string both = a.request.option + " and " + b.request.option;
            if (!a.opened || !b.opened) {
                // Neither could be opened: the same words name the same place.
                if (!a.opened && !b.opened && a.request.path == b.request.path) return both + " name the same file";
                continue;
            }
            if (a.opened->standardOutput() && b.opened->standardOutput())
                return both + " both write to standard output";
            if (a.opened->nullDevice() && b.opened->nullDevice()) continue;
            if (a.opened->samePlace(*b.opened)) return both + " name the same file";
        }
    }
    return std::nullopt;
}

std::optional<std::string> OutputSet::refusal() const {
    for (const Entry& entry : entries_) {
        if (entry.request.binary && entry.opened && entry.opened->terminal()) {
            return "cannot write " + entry.request.option + " to " +
                   (entry.opened->standardOutput() ? std::string("standard output") : printable(entry.request.path)) +
                   ": it is a terminal";
        }
    }
    return std::nullopt;
}

OutputSet::Entry& OutputSet::entryOf(std::string_view option) {
    return *std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& entry) { return entry.request.option == option; });
}

std::string OutputSet::failureLine(Entry& entry) {
    failed_ = true;
    entry.opened.reset();  // given up at once: its temporary goes
    const std::string& path = entry.request.path;
    return "cannot write " + entry.request.option + " to " +
           (path == "-" ? std::string("standard output") : printable(path)) + ": " + *entry.failure;
}

std::optional<std::string> OutputSet::deliver(std::string_view option, const std::function<void(TextBuffer&)>& fill) {
    Entry& entry = entryOf(option);
    entry.delivered = true;
    if (entry.opened) {
        output_system::Opened& opened = *entry.opened;
        const bool keep = opened.route() == Route::InPlace;
        TextBuffer buffer([&](std::string_view chunk) {
            if (entry.failure) return;
            if (keep) {
                entry.kept += chunk;
            } else if (auto failure = opened.write(chunk)) {
                entry.failure = failure;
            }
        });
        fill(buffer);
        buffer.flush();
    }
    if (entry.failure) return failureLine(entry);
    return std::nullopt;
}

std::string OutputSet::fail(std::string_view option, const std::string& reason) {
    Entry& entry = entryOf(option);
    entry.delivered = true;
    entry.failure = reason;
    return failureLine(entry);
}

std::vector<std::string> OutputSet::finish() {
    std::vector<std::string> lines;
    if (failed_) return lines;
    const auto each = [&](auto step) {
        for (Entry& entry : entries_) {
            if (failed_) return;
            if (!entry.delivered || !entry.opened) continue;
            if (auto failure = step(entry)) {
                entry.failure = failure;
                lines.push_back(failureLine(entry));
            }
        }
    };
    // Complete, then the files written in place (each had its room checked
    // first), then the replacements: a failure stops every later step.
    each([](Entry& entry) { return entry.opened->complete(entry.kept.size()); });
    each([](Entry& entry) -> std::optional<std::string> {
        if (entry.opened->route() != Route::InPlace) return std::nullopt;
        return entry.opened->place(entry.kept);
    });
    each([](Entry& entry) -> std::optional<std::string> {
        if (entry.opened->route() == Route::InPlace) return std::nullopt;
        auto failure = entry.opened->place({});
        if (!failure) entry.opened.reset();
        return failure;
    });
    return lines;
}

}  // namespace landscape
