// A small reader of 32-bit Windows modules (PE32 images): the headers, the
// sections, the exported names, the imported functions by DLL, and the
// version resource's fixed part. Every offset and length is checked against
// the file before it is followed, so a damaged file gives an error, never a
// read outside it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace footprint {

inline constexpr std::uint16_t kMachineI386 = 0x014C;
inline constexpr std::uint16_t kOptionalMagicPe32 = 0x010B;
inline constexpr std::uint16_t kFileIsDll = 0x2000;

struct Section {
    std::string name;
    std::uint32_t virtual_size;
    std::uint32_t virtual_address;
    std::uint32_t raw_size;
    std::uint32_t raw_offset;
};

struct FixedVersion {
    std::uint16_t file[4];  // major, minor, build, revision
    std::uint16_t product[4];
};

struct PeImage {
    std::uint16_t machine = 0;
    std::uint16_t characteristics = 0;
    std::uint16_t optional_magic = 0;
    std::vector<Section> sections;
    std::set<std::string> exports;  // the names; functions exported by ordinal alone count as ""
    std::uint32_t exported_functions = 0;
    // DLL name (as stored) -> imported function names ("#n" for an ordinal).
    std::map<std::string, std::set<std::string>> imports;
    std::optional<FixedVersion> version;
    std::uint32_t export_rva = 0;    // the export directory, 0 when there is none
    std::uint32_t import_rva = 0;    // the import directory, 0 when there is none
    std::uint32_t resource_rva = 0;  // the resource directory, 0 when there is none
    std::uint32_t resource_size = 0;

    // The file bytes up to the end of the contents of the section that holds this
    // address (its padding left out); 0 when no section holds it.
    std::uint32_t file_end_of(std::uint32_t rva) const;

    // The bytes of every section but the one that holds the resources.
    std::uint32_t code_and_data_bytes() const;
};

// The image, or nothing with the reason in *error.
std::optional<PeImage> read_pe_image(const std::vector<std::uint8_t>& file, std::string* error);

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path);

}  // namespace footprint
