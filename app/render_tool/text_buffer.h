#pragma once
// An output's text, built in memory and written in one go: the whole of it
// or nothing reaches the file. Numbers are written by std::to_chars, which
// is what the streams spent their time around and what drew their locale
// machinery into the program.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <system_error>

namespace landscape {

class TextBuffer {
public:
    void reserve(std::size_t bytes) { text_.reserve(bytes); }

    TextBuffer& operator<<(std::string_view text) {
        text_.append(text);
        return *this;
    }
    TextBuffer& operator<<(char c) {
        text_.push_back(c);
        return *this;
    }
    template <std::integral Number>
        requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
    TextBuffer& operator<<(Number value) {
        return number(value);
    }
    // The shortest text that reads back as the same value.
    TextBuffer& operator<<(float value) { return number(value); }

    const std::string& text() const { return text_; }

private:
    template <typename Number>
    TextBuffer& number(Number value) {
        char digits[32];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        text_.append(digits, end.ptr);
        return *this;
    }

    std::string text_;
};

}  // namespace landscape
