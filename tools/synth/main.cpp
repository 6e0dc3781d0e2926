// nightfield_synth: renders one sound recipe into a WAV file.
//   nightfield_synth <recipe.json> <out.wav>
// Exits 1 with a message naming the recipe and the place inside it when the recipe is wrong.
#include <cstdio>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "Synth.h"

// Takes the recipe through one pass: file text, JSON, samples, WAV bytes, then a temporary file
// that is renamed to the output path. A stage that reports a failure returns at once, so the
// output path itself is touched only by the final rename. A wrong argument count exits with 2,
// other reported failures with 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: nightfield_synth <recipe.json> <out.wav>\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fmt::print(stderr, "nightfield_synth: cannot read {}\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, a syntax error comes back as a discarded value, tested below; comments
    // in the recipe are accepted.
    nlohmann::json recipe = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (recipe.is_discarded()) {
        fmt::print(stderr, "nightfield_synth: {}: not valid JSON\n", argv[1]);
        return 1;
    }
    synth::Rendered r;
    try {
        r = synth::Render(recipe);
    } catch (const synth::RecipeError& e) {
        fmt::print(stderr, "nightfield_synth: {}: {}\n", argv[1], e.what());
        return 1;
    }
    const auto bytes = synth::EncodeWav(r.samples);
    // Sits beside the output, so the rename stays within one directory.
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        // The inner block closes the stream, flushing its buffer, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            fmt::print(stderr, "nightfield_synth: cannot write {}\n", tmp);
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        fmt::print(stderr, "nightfield_synth: cannot write {}\n", argv[2]);
        return 1;
    }
    return 0;
}
