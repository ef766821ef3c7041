// Runs every file of the given folders through a fuzz target's entry, one
// after another, without the fuzzer: the kept inputs and crashers of
// tests/fuzz/corpus/ in every build, so that what once failed stays fixed.
// A file that fails aborts the run (the target's own checks, or a sanitizer
// where the build has one); its name is the last one printed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    int ran = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
            // Asked of the file itself: not every system's listing tells the type.
            const bool regular = std::filesystem::is_regular_file(entry.path());
            if (regular && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
        }
        if (error) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.message().c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::printf("%s\n", file.filename().string().c_str());
            std::fflush(stdout);
            const std::vector<std::uint8_t> bytes = contentsOf(file);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++ran;
        }
    }
    // A folder moved or emptied would otherwise pass unnoticed.
    if (ran == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::printf("%d inputs ran\n", ran);
    return 0;
}
