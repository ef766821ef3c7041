#pragma once
// The terminal layer's timeouts and tuning constants, in one place.

#include <cstddef>

namespace landscape::terminal::tuning {

// How long a lone ESC waits for the rest of a sequence before it counts as
// the Escape key. Terminals send a sequence in one write; 30 ms also covers
// a slow link that splits it.
inline constexpr int escapeTimeoutMilliseconds = 30;

// How long the start waits for the answer that ends each round of queries.
// Every terminal tried answered within 35 ms, over ssh within a few hundred:
// only a terminal that answers nothing waits this long.
inline constexpr int replyTimeoutMilliseconds = 1000;

// Reads per call before the program gets its turn again, even when a paste
// keeps the input full.
inline constexpr int readsPerCall = 64;
inline constexpr std::size_t readChunkBytes = 4096;

// No key or reply needs more; garbage beyond this is counted out, not stored.
inline constexpr std::size_t maxStoredSequenceBytes = 4096;

// A rewritten run of unchanged text cells is shorter than a cursor position
// up to this length.
inline constexpr int longestTextBridge = 4;

}  // namespace landscape::terminal::tuning
