#pragma once
// Test helper: splits the kitty graphics commands out of a byte stream and
// joins the data of a chunked transmission. Only what the program writes is
// understood; anything else is reported as a fault.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace landscape::testing {

struct KittyCommand {
    std::map<std::string, std::string> keys;  // in the order-free form key=value
    std::string payload;
};

struct KittyStream {
    std::string before;  // the bytes before the first command
    std::vector<KittyCommand> commands;
    std::string after;   // the bytes after the last one
};

// nullopt when an ESC _ G command is not terminated by ESC \ or its keys
// are not key=value pairs.
inline std::optional<KittyStream> splitKittyCommands(std::string_view bytes) {
    KittyStream stream;
    std::size_t position = bytes.find("\x1b_G");
    stream.before = bytes.substr(0, position);
    while (position != std::string_view::npos) {
        const std::size_t end = bytes.find("\x1b\\", position);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view body = bytes.substr(position + 3, end - position - 3);
        KittyCommand command;
        const std::size_t semicolon = body.find(';');
        if (semicolon != std::string_view::npos) command.payload = body.substr(semicolon + 1);
        std::string_view keys = body.substr(0, semicolon);
        while (!keys.empty()) {
            const std::size_t comma = keys.find(',');
            const std::string_view pair = keys.substr(0, comma);
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos || equals == 0) return std::nullopt;
            command.keys[std::string(pair.substr(0, equals))] = pair.substr(equals + 1);
            keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 1);
        }
        stream.commands.push_back(std::move(command));
        position = end + 2;
        const std::size_t next = bytes.find("\x1b_G", position);
        if (next == std::string_view::npos) stream.after = bytes.substr(position);
        else if (next != position) return std::nullopt;  // stray bytes between chunks
        position = next;
    }
    return stream;
}

// nullopt for anything that is not padded standard base64.
inline std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        if (padding == 1 && text[i + 2] == '=') return std::nullopt;
        std::uint32_t group = 0;
        for (int k = 0; k < 4; ++k) {
            const int digit = k >= 4 - padding ? 0 : value(text[i + k]);
            if (digit < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(digit);
        }
        for (int k = 0; k < 3 - padding; ++k) bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * k)));
    }
    return bytes;
}

}  // namespace landscape::testing
