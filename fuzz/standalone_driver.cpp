// Replays a fuzz target without libFuzzer: every file of the given corpus folders, then --runs=N inputs made
// by mutating them (or random bytes), with a fixed seed so a failure repeats.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// With FUZZ_LAST_INPUT naming a file, each input is saved there before it runs: after a crash the file holds
// the input that caused it, to replay with the program and that file's folder.
void runOne(const std::vector<std::uint8_t>& input)
{
    if (const char* last = std::getenv("FUZZ_LAST_INPUT")) {
        std::ofstream out(last, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv)
{
    long runs = 1000;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::atol(argv[i] + 7);
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::is_directory(argv[i], ec))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& s : seeds)
        runOne(s);

    std::mt19937 rng(20261212);
    for (long run = 0; run < runs; ++run) {
        std::vector<std::uint8_t> input;
        if (!seeds.empty() && rng() % 4 != 0) {
            input = seeds[rng() % seeds.size()];
            const int edits = 1 + rng() % 8;
            for (int e = 0; e < edits; ++e) {
                const unsigned kind = rng() % 4;
                if (kind == 0 || input.empty())
                    input.insert(input.begin() + (input.empty() ? 0 : rng() % (input.size() + 1)),
                                 static_cast<std::uint8_t>(rng()));
                else if (kind == 1)
                    input.erase(input.begin() + rng() % input.size());
                else if (kind == 2)
                    input[rng() % input.size()] = static_cast<std::uint8_t>(rng());
                else
                    input.resize(rng() % (input.size() + 1));
            }
        } else {
            input.resize(rng() % 512);
            for (auto& b : input)
                b = static_cast<std::uint8_t>(rng() % 3 == 0 ? "[]=;\r\n\"ab"[rng() % 10] : rng());
        }
        runOne(input);
    }
    std::printf("%zu seeds and %ld generated inputs ran clean\n", seeds.size(), runs);
    return 0;
}
