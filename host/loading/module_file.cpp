/*
 * Examines a module file's bytes before the system's loader is given it. On Windows nothing is
 * examined. Elsewhere module_file_problem takes the file's size, sets Windows modules apart by
 * their signature, and passes the rest to elf_problem, which compares the offsets in the ELF
 * header and program headers with that size. Each step relies on the fields the step before has
 * accepted.
 */
#include "host/loading/module_file.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#if !defined(_WIN32)
#include <elf.h>
#include <link.h>
#endif

namespace host {
namespace {

// A Windows module (like any PE image) begins with "MZ".
constexpr char kWindowsSignature[] = {'M', 'Z'};

// Reads `count` bytes at `offset`; false when the file has fewer there.
bool read_at(std::ifstream& file, std::uint64_t offset, void* into, std::size_t count) {
    // A short read leaves the stream in a failed state, in which later seeks and reads would do
    // nothing, so each call starts by clearing it.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(static_cast<char*>(into), static_cast<std::streamsize>(count));
    return file.gcount() == static_cast<std::streamsize>(count);
}

#if !defined(_WIN32)
std::string bytes(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// This machine's kind of ELF file, as the host itself was built.
constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if defined(__x86_64__)
constexpr std::uint16_t kOwnMachine = EM_X86_64;
#elif defined(__i386__)
constexpr std::uint16_t kOwnMachine = EM_386;
#elif defined(__aarch64__)
constexpr std::uint16_t kOwnMachine = EM_AARCH64;
#else
#error "the ELF machine of this processor is not known here"
#endif

std::optional<std::string> elf_problem(std::ifstream& file, std::uint64_t size) {
    const std::string refused = "not a loadable module: ";
    ElfW(Ehdr) header = {};
    if (!read_at(file, 0, &header, sizeof(header))) {
        // A short read still fills the front of the zeroed header. A 20-byte file that starts with
        // the ELF magic is therefore reported as cut short, while other short files fall through
        // to the next test.
        if (size >= SELFMAG && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0) {
            return refused + "cut short: " + bytes(size) + ", less than its ELF header";
        }
    }
    if (size < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return refused + "not an ELF shared object";
    }
    // Word size and byte order come before the other fields, since e_machine and the offsets can
    // only be read correctly through this host's own header layout.
    if (header.e_ident[EI_CLASS] != kOwnClass || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return refused + "an ELF file of another word size or byte order than this host's";
    }
    if (header.e_machine != kOwnMachine) {
        return refused + "an ELF file for another processor (machine " +
               std::to_string(header.e_machine) + ")";
    }
    if (header.e_type != ET_DYN) return refused + "an ELF file that is not a shared object";
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0) {
        return refused + "damaged: its ELF header describes no usable program headers";
    }
    // Computed in 64 bits: on a 64-bit host, 3 program headers of 56 bytes at offset 64 end at
    // byte 232, which a 232-byte file just satisfies.
    const std::uint64_t headers_end =
        std::uint64_t{header.e_phoff} + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (headers_end > size) {
        return refused + "cut short: its program headers end at byte " +
               std::to_string(headers_end) + ", the file has " + bytes(size);
    }
    for (std::uint16_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment = {};
        read_at(file, header.e_phoff + std::uint64_t{i} * sizeof(ElfW(Phdr)), &segment,
                sizeof(segment));
        if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
        // The length is compared with what remains after the offset, because adding the two could
        // overflow. In a file of 1000 bytes, a segment at 900 has 100 left, so a length of 200 is
        // refused.
        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) {
            return refused + "cut short or damaged: segment " + std::to_string(i) +
                   " reaches byte " +
                   std::to_string(std::uint64_t{segment.p_offset} +
                                  std::uint64_t{segment.p_filesz}) +
                   ", the file has " + bytes(size);
        }
        if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) {
            return refused + "damaged: segment " + std::to_string(i) +
                   " holds more of the file than it maps";
        }
    }
    return std::nullopt;
}
#endif

}  // namespace

bool is_windows_module(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char start[sizeof(kWindowsSignature)] = {};
    return file && read_at(file, 0, start, sizeof(start)) &&
           std::memcmp(start, kWindowsSignature, sizeof(start)) == 0;
}

std::optional<std::string> module_file_problem(const std::string& path) {
#if defined(_WIN32)
    (void)path;
    return std::nullopt;
#else
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    // When file_size fails its result is not a real size, so the error is tested before size is
    // used.
    if (error || !file) return "cannot be read";
    // Tested before the ELF checks, which would only say that it is not an ELF shared object. For
    // "x/fuel_gauge.gau" the message suggests fuel_gauge.so.
    if (is_windows_module(path)) {
        return "not a loadable module: a Windows module; this host loads the native build of it "
               "(" +
               std::filesystem::path(path).stem().string() + ".so)";
    }
    return elf_problem(file, size);
#endif
}

}  // namespace host
