// Records the digest of every frame of every module's frame sequence, drawn
// by the native build, for the Windows build's suite to hold its own frames
// against: frame_digest_writer <file>.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/drawing/frame_sequences.h"
#include "tests/support/deliverables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frame_digest_writer <file>\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string part = path + ".part";
    try {
        std::ofstream file(part, std::ios::trunc);
        for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
            for (const std::string& line : frame_tests::sequence_digests(deliverable.name)) {
                file << line << '\n';
            }
        }
        file.close();
        if (!file) throw std::runtime_error(part + ": cannot be written");
        std::filesystem::rename(part, path);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame_digest_writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
