#pragma once
// An output's text: kept in memory, or handed on a chunk at a time, so that
// a large output is written through one small buffer. Pieces are copied
// straight into the buffer and numbers written there by std::to_chars (the
// streams cost about a thousand instructions a line and drew their locale
// machinery into the program).

#include <charconv>
#include <concepts>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace landscape {

class TextBuffer {
public:
    // Keeps the whole text.
    TextBuffer() = default;
    // Hands the text to `drain` a chunk at a time, the rest at flush().
    explicit TextBuffer(std::function<void(std::string_view)> drain, std::size_t chunk = 64 * 1024)
        : drain_(std::move(drain)) {
        storage_.resize(chunk);
    }

    // Room for the whole text (it is handed on anyway when drained).
    void reserve(std::size_t bytes) {
        if (!drain_ && bytes > storage_.size()) storage_.resize(bytes);
    }

    void flush() {
        if (drain_ && used_ > 0) drain_(text());
        used_ = 0;
    }

    TextBuffer& operator<<(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        used_ += text.size();
        return *this;
    }
    TextBuffer& operator<<(char c) {
        *room(1) = c;
        ++used_;
        return *this;
    }
    template <std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) TextBuffer& operator<<(Number value) {
        return number(value);
    }
    // The shortest text that reads back as the same value.
    TextBuffer& operator<<(float value) { return number(value); }

    // At most `most` bytes written in place by `write`, which takes where to
    // start and gives back where it stopped: a whole line of pieces for one
    // test of the room left, where the pieces one by one cost a test each.
    template <typename Write>
    TextBuffer& writeInPlace(std::size_t most, Write write) {
        char* at = room(most);
        used_ = static_cast<std::size_t>(write(at) - storage_.data());
        return *this;
    }

    // What is in the buffer: the whole text unless drained.
    std::string_view text() const { return {storage_.data(), used_}; }

private:
    // The longest number: a float's "-1.17549435e-38", a 64-bit integer's 20 digits.
    static constexpr std::size_t numberRoom = 24;

    char* room(std::size_t bytes) {
        if (storage_.size() - used_ < bytes) makeRoom(bytes);
        return storage_.data() + used_;
    }
    void makeRoom(std::size_t bytes) {
        if (drain_) flush();
        if (storage_.size() - used_ < bytes) storage_.resize(2 * (used_ + bytes) + 4096);
    }

    template <typename Number>
    TextBuffer& number(Number value) {
        char* at = room(numberRoom);
        used_ = static_cast<std::size_t>(std::to_chars(at, at + numberRoom, value).ptr - storage_.data());
        return *this;
    }

    std::function<void(std::string_view)> drain_;
    std::string storage_;
    std::size_t used_ = 0;
};

}  // namespace landscape
