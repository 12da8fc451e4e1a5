/*
 * Turns the bytes of a PE32 file into a PeImage: its header fields, sections, export and import
 * names, and file and product version. read_pe_image drives it: one Parse reads the headers first,
 * because every later step maps addresses through the section list they fill, and then walks the
 * exports, imports and version resource. Those steps share one Reader for the bytes, one PeImage
 * that they fill as they go, and one error string. The first step to fail leaves its reason there
 * and the half-filled image is dropped, so a caller gets a complete image or none.
 */
#include "tests/footprint/pe_image.h"

#include <fstream>
#include <iterator>

namespace footprint {
namespace {

constexpr std::uint32_t kNewHeaderPointer = 0x3C;
constexpr std::uint32_t kCoffHeaderBytes = 20;
constexpr std::uint32_t kSectionHeaderBytes = 40;
constexpr std::uint32_t kSectionNameBytes = 8;
constexpr std::uint32_t kDataDirectoriesAt = 96;  // in the PE32 optional header
constexpr std::uint32_t kExportDirectory = 0;
constexpr std::uint32_t kImportDirectory = 1;
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::uint32_t kImportDescriptorBytes = 20;
constexpr std::uint32_t kOrdinalFlag = 0x80000000;
constexpr std::uint32_t kResourceVersionType = 16;
constexpr std::uint32_t kResourceSubdirectory = 0x80000000;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kMaxNameLength = 256;
// Bounds the loops over counts and lists taken from the file, so that a damaged count or a list
// without its end is refused instead of being followed at length.
constexpr std::uint32_t kMaxEntries = 4096;

// Bounds-checked little-endian reads from the file.
class Reader {
  public:
    explicit Reader(const std::vector<std::uint8_t>& file) : file_(file) {}

    // Compares by subtraction because offset + bytes could wrap round. In a file of 100 bytes, 4
    // bytes at 98 are refused, since only 2 remain.
    bool has(std::uint64_t offset, std::uint64_t bytes) const {
        return offset <= file_.size() && bytes <= file_.size() - offset;
    }
    // The fixed-width reads do no checking of their own: has() or offset_of() must already have
    // covered every byte they touch.
    std::uint8_t u8(std::uint64_t offset) const { return file_[offset]; }
    std::uint16_t u16(std::uint64_t offset) const {
        return static_cast<std::uint16_t>(file_[offset] | file_[offset + 1] << 8);
    }
    std::uint32_t u32(std::uint64_t offset) const {
        return static_cast<std::uint32_t>(file_[offset]) |
               static_cast<std::uint32_t>(file_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(file_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(file_[offset + 3]) << 24;
    }
    // A zero-terminated name, or nothing when it runs off the file or too long.
    std::optional<std::string> name(std::uint64_t offset) const {
        std::string text;
        for (std::uint64_t at = offset; at < file_.size(); ++at) {
            if (file_[at] == 0) return text;
            // The terminator is tested first, so a name of exactly 256 characters is accepted and
            // the 257th character refuses it.
            if (text.size() == kMaxNameLength) return std::nullopt;
            text.push_back(static_cast<char>(file_[at]));
        }
        return std::nullopt;
    }

  private:
    // A reference, not a copy: the file's bytes must outlive the Reader.
    const std::vector<std::uint8_t>& file_;
};

// Holds references to the caller's Reader and PeImage, so it must not outlive them. The error
// pointer must not be null, as fail() writes through it.
struct Parse {
    const Reader& in;
    PeImage& image;
    std::string* error;

    // Returns false so that a step can record its reason and give up in one statement.
    bool fail(const std::string& reason) {
        *error = reason;
        return false;
    }

    // The file offset of an address in the loaded image, if a section holds it.
    std::optional<std::uint64_t> offset_of(std::uint32_t rva, std::uint32_t bytes = 1) const {
        for (const Section& section : image.sections) {
            const std::uint64_t start = section.virtual_address;
            const std::uint64_t length = std::max(section.virtual_size, section.raw_size);
            // The range must fit the section's bytes in the file as well as its span in memory,
            // since a zero-filled tail has no file bytes to read. With a section at 0x1000 whose
            // 0x200 raw bytes start at 0x400, address 0x1010 gives 0x410, while 4 bytes at 0x11FE
            // are refused because they would end at 0x202.
            if (rva >= start && std::uint64_t{rva} + bytes <= start + length &&
                rva - start + std::uint64_t{bytes} <= section.raw_size) {
                const std::uint64_t offset = section.raw_offset + (rva - start);
                if (in.has(offset, bytes)) return offset;
            }
        }
        return std::nullopt;
    }

    // Only the name's first byte is looked up in the sections; from there the end of the file and
    // kMaxNameLength bound it.
    std::optional<std::string> name_at(std::uint32_t rva) const {
        const auto offset = offset_of(rva);
        if (!offset) return std::nullopt;
        return in.name(*offset);
    }

    // Must run before any other step, since offset_of finds nothing until the sections are listed.
    // The machine, magic and characteristics are recorded without being judged. Both parameters
    // are outputs, which directory() needs later.
    bool headers(std::uint64_t& optional_at, std::uint32_t& directory_count) {
        if (!in.has(0, kNewHeaderPointer + 4) || in.u16(0) != 0x5A4D) return fail("no MZ header");
        const std::uint64_t pe = in.u32(kNewHeaderPointer);
        if (!in.has(pe, 4 + kCoffHeaderBytes) || in.u32(pe) != 0x00004550) {
            return fail("no PE signature");
        }
        const std::uint64_t coff = pe + 4;
        image.machine = in.u16(coff);
        const std::uint16_t section_count = in.u16(coff + 2);
        const std::uint16_t optional_bytes = in.u16(coff + 16);
        image.characteristics = in.u16(coff + 18);
        optional_at = coff + kCoffHeaderBytes;
        if (!in.has(optional_at, optional_bytes) || optional_bytes < kDataDirectoriesAt) {
            return fail("optional header cut short");
        }
        image.optional_magic = in.u16(optional_at);
        // The stated count, held just before the directories, is cut to what the optional header
        // has room for, so directory() can read any index below it unchecked. A header of 224
        // bytes has room for (224 - 96) / 8 = 16.
        directory_count = std::min<std::uint32_t>(in.u32(optional_at + kDataDirectoriesAt - 4),
                                                  (optional_bytes - kDataDirectoriesAt) / 8);
        const std::uint64_t sections_at = optional_at + optional_bytes;
        if (!in.has(sections_at, std::uint64_t{section_count} * kSectionHeaderBytes)) {
            return fail("section table cut short");
        }
        for (std::uint32_t i = 0; i < section_count; ++i) {
            const std::uint64_t at = sections_at + i * kSectionHeaderBytes;
            std::string name;
            // A section name that fills all 8 bytes has no terminator, so the length must stop the
            // loop too.
            for (std::uint64_t c = 0; c < kSectionNameBytes && in.u8(at + c) != 0; ++c) {
                name.push_back(static_cast<char>(in.u8(at + c)));
            }
            image.sections.push_back(Section{.name = name,
                                             .virtual_size = in.u32(at + 8),
                                             .virtual_address = in.u32(at + 12),
                                             .raw_size = in.u32(at + 16),
                                             .raw_offset = in.u32(at + 20)});
        }
        return true;
    }

    std::pair<std::uint32_t, std::uint32_t> directory(std::uint64_t optional_at,
                                                      std::uint32_t count, std::uint32_t index) {
        // A directory the header does not list reads as address 0, which the later steps take to
        // mean that the module has none.
        if (index >= count) return {0, 0};
        const std::uint64_t at = optional_at + kDataDirectoriesAt + index * 8;
        return {in.u32(at), in.u32(at + 4)};
    }

    bool exports(std::uint32_t rva) {
        if (rva == 0) return true;
        const auto at = offset_of(rva, 40);
        if (!at) return fail("export directory outside the sections");
        image.exported_functions = in.u32(*at + 20);
        const std::uint32_t names = in.u32(*at + 24);
        const std::uint32_t name_table = in.u32(*at + 32);
        if (names > kMaxEntries || image.exported_functions > kMaxEntries) {
            return fail("export directory too large");
        }
        for (std::uint32_t i = 0; i < names; ++i) {
            const auto entry = offset_of(name_table + i * 4, 4);
            if (!entry) return fail("export name table outside the sections");
            const auto name = name_at(in.u32(*entry));
            if (!name) return fail("export name outside the sections");
            image.exports.insert(*name);
        }
        // Functions exported by ordinal alone have no entry in the name table. An empty name
        // stands for them, so that the set of exports differs from one in which every function is
        // named.
        if (image.exported_functions > names) image.exports.insert("");
        return true;
    }

    bool imports(std::uint32_t rva) {
        if (rva == 0) return true;
        for (std::uint32_t i = 0; i < kMaxEntries; ++i) {
            // The directory carries no count of its descriptors: it ends at one whose name and
            // address table are both zero, and running out of section before that is a failure.
            const auto at = offset_of(rva + i * kImportDescriptorBytes, kImportDescriptorBytes);
            if (!at) return fail("import directory outside the sections");
            const std::uint32_t lookup = in.u32(*at);
            const std::uint32_t name_rva = in.u32(*at + 12);
            const std::uint32_t address_table = in.u32(*at + 16);
            if (name_rva == 0 && address_table == 0) return true;
            const auto dll = name_at(name_rva);
            if (!dll) return fail("imported DLL name outside the sections");
            // The DLL is entered even if its list turns out empty, and a second descriptor with
            // the same spelling adds to the same set.
            std::set<std::string>& functions = image.imports[*dll];
            // The lookup table is preferred because the address table may hold bound addresses
            // instead of name references. A zero lookup field leaves the address table as the only
            // list.
            const std::uint32_t thunks = lookup != 0 ? lookup : address_table;
            for (std::uint32_t n = 0;; ++n) {
                if (n == kMaxEntries) return fail("import list without an end");
                const auto thunk = offset_of(thunks + n * 4, 4);
                if (!thunk) return fail("import list outside the sections");
                const std::uint32_t value = in.u32(*thunk);
                if (value == 0) break;
                // With the top bit set the entry is an ordinal and no address, so it must not be
                // followed to a name: 0x80000007 is recorded as "#7".
                if ((value & kOrdinalFlag) != 0) {
                    functions.insert("#" + std::to_string(value & 0xFFFF));
                    continue;
                }
                const auto name = name_at(value + 2);  // after the hint
                if (!name) return fail("imported function name outside the sections");
                functions.insert(*name);
            }
        }
        return fail("import directory without an end");
    }

    // The entry of a resource directory: the first, or the one with this id.
    std::optional<std::uint32_t> resource_entry(std::uint32_t directory,
                                                std::optional<std::uint32_t> id) {
        // Offsets inside the resource tree count from the start of the resources, not from the
        // image base. A 16-byte header ends with the counts of named and numbered entries, and
        // 8-byte entries follow. Nothing is returned both when the id is absent and when the
        // directory cannot be read.
        const auto at = offset_of(image.resource_rva + directory, 16);
        if (!at) return std::nullopt;
        const std::uint32_t count = in.u16(*at + 12) + in.u16(*at + 14);
        if (count > kMaxEntries) return std::nullopt;
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto entry = offset_of(image.resource_rva + directory + 16 + i * 8, 8);
            if (!entry) return std::nullopt;
            if (!id || in.u32(*entry) == *id) return in.u32(*entry + 4);
        }
        return std::nullopt;
    }

    // Descends three levels: type, name, then language, taking the first name and the first
    // language. If the type or name level leads to no subdirectory, the module counts as having no
    // version, which is a success with image.version left empty; from the language level on, a bad
    // entry is a failure.
    bool version() {
        if (image.resource_rva == 0) return true;
        auto names = resource_entry(0, kResourceVersionType);
        if (!names || (*names & kResourceSubdirectory) == 0) return true;
        auto languages = resource_entry(*names & ~kResourceSubdirectory, std::nullopt);
        if (!languages || (*languages & kResourceSubdirectory) == 0) return true;
        auto data = resource_entry(*languages & ~kResourceSubdirectory, std::nullopt);
        if (!data || (*data & kResourceSubdirectory) != 0)
            return fail("version resource malformed");
        const auto entry = offset_of(image.resource_rva + *data, 16);
        if (!entry) return fail("version resource entry outside the sections");
        // Unlike the offsets in the tree above it, this is an address in the loaded image, so
        // resource_rva is not added.
        const std::uint32_t data_rva = in.u32(*entry);
        const std::uint32_t size = in.u32(*entry + 4);
        const auto block = offset_of(data_rva, size);
        if (!block) return fail("version resource outside the sections");
        // VS_VERSIONINFO: three words, the UTF-16 key "VS_VERSION_INFO" and its
        // terminator, padding to a 32-bit boundary of the block, then the fixed part.
        constexpr std::uint64_t kKeyEnd = 6 + 16 * 2;
        constexpr std::uint64_t kFixedBytes = 52;
        // The key ends at 6 + 32 = 38, which rounds up to 40. The rounding is done within the
        // block, before its file offset is added, so the block's own place in the file does not
        // matter. The block therefore needs at least 40 + 52 = 92 bytes.
        const std::uint64_t fixed = *block + ((kKeyEnd + 3) & ~std::uint64_t{3});
        if (!in.has(fixed, kFixedBytes) || fixed + kFixedBytes > *block + size) {
            return fail("version resource cut short");
        }
        if (in.u32(fixed) != kFixedInfoSignature)
            return fail("version resource without its fixed part");
        FixedVersion v{};
        const std::uint32_t file_ms = in.u32(fixed + 8), file_ls = in.u32(fixed + 12);
        const std::uint32_t product_ms = in.u32(fixed + 16), product_ls = in.u32(fixed + 20);
        // Each 32-bit half holds two parts, the higher first: 0x00010000 and 0 become 1, 0, 0, 0.
        const std::uint16_t file[4] = {
            static_cast<std::uint16_t>(file_ms >> 16), static_cast<std::uint16_t>(file_ms),
            static_cast<std::uint16_t>(file_ls >> 16), static_cast<std::uint16_t>(file_ls)};
        const std::uint16_t product[4] = {
            static_cast<std::uint16_t>(product_ms >> 16), static_cast<std::uint16_t>(product_ms),
            static_cast<std::uint16_t>(product_ls >> 16), static_cast<std::uint16_t>(product_ls)};
        for (int i = 0; i < 4; ++i) {
            v.file[i] = file[i];
            v.product[i] = product[i];
        }
        image.version = v;
        return true;
    }
};

}  // namespace

// Sums sizes in memory, so zero-filled data counts and the padding of sections in the file does
// not. The section where the resources start is left out whole; with no resources every section
// counts.
std::uint32_t PeImage::code_and_data_bytes() const {
    std::uint32_t bytes = 0;
    for (const Section& section : sections) {
        const bool holds_resources =
            resource_rva != 0 && resource_rva >= section.virtual_address &&
            resource_rva < section.virtual_address + std::max(section.virtual_size, 1u);
        if (!holds_resources) bytes += section.virtual_size;
    }
    return bytes;
}

// Takes the smaller size to leave out padding after the section's content: 0x1A4 bytes in memory,
// stored as 0x200 at 0x400, end at 0x5A4. An address that no section holds gives 0.
std::uint32_t PeImage::file_end_of(std::uint32_t rva) const {
    for (const Section& section : sections) {
        if (rva >= section.virtual_address &&
            rva < section.virtual_address + std::max(section.virtual_size, section.raw_size)) {
            return section.raw_offset + std::min(section.virtual_size, section.raw_size);
        }
    }
    return 0;
}

std::optional<PeImage> read_pe_image(const std::vector<std::uint8_t>& file, std::string* error) {
    const Reader in(file);
    PeImage image;
    Parse parse{in, image, error};
    std::uint64_t optional_at = 0;
    std::uint32_t directories = 0;
    if (!parse.headers(optional_at, directories)) return std::nullopt;
    const auto [resource_rva, resource_size] =
        parse.directory(optional_at, directories, kResourceDirectory);
    image.resource_rva = resource_rva;
    image.resource_size = resource_size;
    image.export_rva = parse.directory(optional_at, directories, kExportDirectory).first;
    image.import_rva = parse.directory(optional_at, directories, kImportDirectory).first;
    // The order of the tests decides which reason is reported when several tables are bad, as the
    // first failure skips the rest. version() relies on resource_rva having been set above.
    if (!parse.exports(image.export_rva) || !parse.imports(image.import_rva) || !parse.version()) {
        return std::nullopt;
    }
    return image;
}

// Gives nothing when the file cannot be opened; an empty file gives an empty vector, which
// read_pe_image then refuses for want of an MZ header.
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(stream),
                                     std::istreambuf_iterator<char>());
}

}  // namespace footprint
