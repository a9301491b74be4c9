// Runs a fuzz target without libFuzzer: every file of a corpus folder, then
// a fixed number of mutations of them, chosen by a seeded generator so every
// run tries the same inputs. A failing input is saved as fuzz-crash-<n> in
// the working folder when the sanitizers report it.
//
//   fuzz_<name> <corpus folder> <mutations> [seed]
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Input = std::vector<uint8_t>;

constexpr size_t kLargestInput = 4096;
// Bytes that mean something to the suite's parsers.
constexpr char kTokens[] = "/\"-;.,:\\ \t0123456789ABCDEFLOPSVZ*?\xE9\xFF";

Input current;  // the input being run, saved when it fails
uint64_t inputNumber = 0;

void saveCurrent() {
    static bool saved = false;  // once, whichever report comes first
    if (std::exchange(saved, true)) return;
    const std::string name = "fuzz-crash-" + std::to_string(inputNumber);
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char *>(current.data()), std::streamsize(current.size()));
    std::fprintf(stderr, "failing input saved as %s\n", name.c_str());
}

void saveAndDie(int signal) {
    saveCurrent();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

struct Random {
    uint64_t state;
    uint64_t next() {  // xorshift64*
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ull;
    }
    size_t below(size_t n) { return n == 0 ? 0 : size_t(next() % n); }
};

void mutate(Input &input, const std::vector<Input> &corpus, Random &random) {
    const int steps = 1 + int(random.below(4));
    for (int step = 0; step < steps; ++step) {
        const size_t at = random.below(input.size() + 1);
        switch (random.below(7)) {
            case 0:  // flip a bit
                if (!input.empty())
                    input[random.below(input.size())] ^= uint8_t(1u << random.below(8));
                break;
            case 1:  // any byte
                input.insert(input.begin() + long(at), uint8_t(random.next()));
                break;
            case 2:  // a meaningful byte
                input.insert(input.begin() + long(at),
                             uint8_t(kTokens[random.below(sizeof kTokens - 1)]));
                break;
            case 3:  // drop a run
                if (!input.empty()) {
                    const size_t from = random.below(input.size());
                    input.erase(
                        input.begin() + long(from),
                        input.begin() + long(std::min(input.size(), from + 1 + random.below(8))));
                }
                break;
            case 4:  // repeat a run
                if (!input.empty()) {
                    const size_t from = random.below(input.size());
                    const size_t length = std::min(input.size() - from, 1 + random.below(16));
                    const Input run(input.begin() + long(from),
                                    input.begin() + long(from + length));
                    input.insert(input.begin() + long(at), run.begin(), run.end());
                }
                break;
            case 5:  // splice in part of another input
                if (!corpus.empty()) {
                    const Input &other = corpus[random.below(corpus.size())];
                    const size_t from = random.below(other.size());
                    const size_t length = std::min(other.size() - from, 1 + random.below(32));
                    input.insert(input.begin() + long(at), other.begin() + long(from),
                                 other.begin() + long(from + length));
                }
                break;
            default:  // cut the end
                input.resize(at);
                break;
        }
    }
    if (input.size() > kLargestInput) input.resize(kLargestInput);
}

void run(const Input &input) {
    current = input;
    ++inputNumber;
    LLVMFuzzerTestOneInput(current.data(), current.size());
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> <mutations> [seed]\n", argv[0]);
        return 2;
    }
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(saveCurrent);
    std::signal(SIGABRT, saveAndDie);
    std::vector<Input> corpus;
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const Input &input : corpus) run(input);

    const unsigned long mutations = std::strtoul(argv[2], nullptr, 10);
    Random random{argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 0x9E3779B97F4A7C15ull};
    Input input;
    for (unsigned long i = 0; i < mutations; ++i) {
        // Mostly build on the last input, now and then start again from the corpus.
        if (input.empty() || random.below(8) == 0)
            input = corpus.empty() ? Input{} : corpus[random.below(corpus.size())];
        mutate(input, corpus, random);
        run(input);
    }
    std::printf("%zu corpus inputs and %lu mutations ran clean\n", corpus.size(), mutations);
    return 0;
}
