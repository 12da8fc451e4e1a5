/*
 * Reads a protocol's XML into the ordered fields and separators that packets are later read by.
 * Expat calls the three element handlers, which share one Reading: it tracks the path of open
 * elements and collects the separators and a Chunk for each chunk element. Only after the whole
 * text has parsed does parse_generic_protocol check what was collected and turn each chunk into a
 * field, with split_format cutting its printf format into the text before and after the number.
 * Whatever cannot be read as lines of decimal numbers is refused with an error.
 */
#include "tools/feed/generic_protocol.h"

#include <expat.h>

#include <memory>

#include "host/host_error.h"
#include "host/input/input_kind.h"
#include "host/input/input_text.h"
#include "host/variables/name_matching.h"
#include "tools/feed/file_name.h"

namespace feed {
namespace {

// The most a protocol file may hold: far more than any hand-written one.
constexpr host::InputKind kProtocolFile{
    .name = "protocol file", .max_bytes = 256 * host::kKibibyte, .max_line = host::kMaxTextLine};

// A word that may stand for a separator, and the character it means.
struct SeparatorKeyword {
    std::string_view keyword;
    std::string_view text;
};
constexpr SeparatorKeyword kSeparatorKeywords[] = {
    {"newline", "\n"},        {"tab", "\t"},         {"formfeed", "\f"},
    {"carriagereturn", "\r"}, {"verticaltab", "\v"},
};

// A keyword must be the whole text; anything else is taken literally apart from backslash escapes,
// so a backslash and n become a newline. The text is not trimmed, because a space or tab may
// itself be the separator.
std::string separator_of(const std::string& written) {
    for (const SeparatorKeyword& keyword : kSeparatorKeywords) {
        if (written == keyword.keyword) return std::string(keyword.text);
    }
    std::string text;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (written[i] != '\\' || i + 1 == written.size()) {
            text += written[i];
            continue;
        }
        switch (written[++i]) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case 'f':
                text += '\f';
                break;
            case 'v':
                text += '\v';
                break;
            // Any other escaped character stands for itself, so a doubled backslash gives one.
            default:
                text += written[i];
        }
    }
    return text;
}

// Text of nothing but blanks becomes empty, which parse_generic_protocol then treats like a
// missing element.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// What the parser has seen so far, and where.
struct Reading {
    XML_Parser parser = nullptr;
    std::vector<std::string> path;  // the elements open, outermost first
    std::string text;               // of the element open
    bool binary = false;
    std::string field_separator;
    std::string line_separator;
    bool saw_output = false;
    struct Chunk {
        int line = 0;
        // A chunk without a type element counts as an int.
        std::string name, node, type = "int", format;
    };
    std::vector<Chunk> chunks;

    long line() const { return static_cast<long>(XML_GetCurrentLineNumber(parser)); }
    // The element open is PropertyList/generic/output/..., at `depth` below output.
    bool under_output(std::size_t depth) const {
        // The three fixed elements plus `depth` more: 1 is a direct child such as var_separator or
        // chunk, 2 is an element within a chunk.
        return path.size() == 3 + depth && path[0] == "PropertyList" && path[1] == "generic" &&
               path[2] == "output";
    }
};

void XMLCALL element_opened(void* data, const XML_Char* element, const XML_Char**) {
    auto& reading = *static_cast<Reading*>(data);
    reading.path.emplace_back(element);
    // Drops the blanks between a parent's tag and its child's, so a leaf element ends with its own
    // text alone.
    reading.text.clear();
    if (reading.under_output(0)) reading.saw_output = true;
    // The chunk is added when it opens, so that its children, which close before it does, have an
    // entry to fill.
    if (reading.under_output(1) && reading.path.back() == "chunk") {
        reading.chunks.push_back({.line = static_cast<int>(reading.line())});
    }
}

// Appends, because expat may deliver one element's text in several pieces.
void XMLCALL element_text(void* data, const XML_Char* text, int length) {
    static_cast<Reading*>(data)->text.append(text, static_cast<std::size_t>(length));
}

// An element's text is complete only here, so values are stored on closing. The path still ends
// with the closing element, which under_output relies on.
void XMLCALL element_closed(void* data, const XML_Char*) {
    auto& reading = *static_cast<Reading*>(data);
    const std::string& element = reading.path.back();
    if (reading.under_output(1)) {
        if (element == "binary_mode") reading.binary = trimmed(reading.text) == "true";
        if (element == "var_separator") reading.field_separator = separator_of(reading.text);
        if (element == "line_separator") reading.line_separator = separator_of(reading.text);
    } else if (reading.under_output(2) && reading.path[3] == "chunk") {
        Reading::Chunk& chunk = reading.chunks.back();
        if (element == "name") chunk.name = trimmed(reading.text);
        if (element == "node") chunk.node = trimmed(reading.text);
        if (element == "type") chunk.type = trimmed(reading.text);
        // Not trimmed, unlike the others: blanks in a format are part of the text sent around the
        // number.
        if (element == "format") chunk.format = reading.text;
    }
    // Must come last, since `element` refers to the string this removes.
    reading.path.pop_back();
    reading.text.clear();
}

// The text a format writes around its one number, or a reason it writes
// no single number.
bool split_format(const std::string& format, ProtocolField& field, std::string& problem) {
    std::string before;
    std::size_t at = 0;
    for (; at < format.size(); ++at) {
        if (format[at] != '%') {
            before += format[at];
        } else if (at + 1 < format.size() && format[at + 1] == '%') {
            before += '%';
            ++at;
        } else {
            break;
        }
    }
    // Only literal text was found, as in "100%%", where the doubled percent sign is one written
    // character.
    if (at == format.size()) {
        problem = "its format '" + format + "' writes no number";
        return false;
    }
    std::size_t end = at + 1;
    // Skips flags, width, precision and length. A "*" is not among them, so "%*d", which takes a
    // second argument, is refused below.
    while (end < format.size() &&
           std::string_view("-+ #0123456789.lhqjzt").find(format[end]) != std::string_view::npos) {
        ++end;
    }
    // Only decimal conversions pass, matching what read_packet can read; %x or %s would not.
    if (end == format.size() ||
        std::string_view("dieEfFgGu").find(format[end]) == std::string_view::npos) {
        problem = "its format '" + format + "' writes no number (a %d, %f or %g)";
        return false;
    }
    std::string after;
    for (std::size_t i = end + 1; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            after += '%';
            ++i;
        } else if (format[i] == '%') {
            problem = "its format '" + format + "' writes more than one value";
            return false;
        } else {
            after += format[i];
        }
    }
    field.prefix = before;
    field.suffix = after;
    return true;
}

// The names are joined by commas in a recording's fields line, so a comma or a space in one would
// blur where it ends.
bool plain_name(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-' && c != '.' && c != '[' &&
            c != ']') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns the position that also indexes a packet's values. Parsing refuses names that differ only
// in case, so at most one field matches.
int GenericProtocol::field_index(std::string_view wanted) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (host::same_without_case(fields[i].name, wanted)) return static_cast<int>(i);
    }
    return -1;
}

GenericProtocol parse_generic_protocol(std::string_view text, const std::string& name) {
    Reading reading;
    // Owned by a unique_ptr so that the errors thrown below still free the parser.
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate("UTF-8"), &XML_ParserFree);
    if (!parser) throw host::Error(name + ": out of memory reading the protocol");
    reading.parser = parser.get();
    // Expat hands this pointer to each handler as `data`, so `reading` has to live until the parse
    // is done.
    XML_SetUserData(parser.get(), &reading);
    XML_SetElementHandler(parser.get(), element_opened, element_closed);
    XML_SetCharacterDataHandler(parser.get(), element_text);
    // XML_TRUE says that this is all the text, so an element left open is an error and not a wait
    // for more.
    if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) ==
        XML_STATUS_ERROR) {
        throw host::Error(
            name + ": line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) +
            ": not well-formed XML (" + XML_ErrorString(XML_GetErrorCode(parser.get())) + ")");
    }
    if (!reading.saw_output) {
        throw host::Error(name + ": no <output> block under <PropertyList><generic>");
    }
    if (reading.binary) {
        throw host::Error(name + ": binary mode is not read: set binary_mode to false");
    }
    if (reading.chunks.empty()) throw host::Error(name + ": the <output> block has no <chunk>");
    // A single field needs no separator: read_packet then takes the whole line as that field.
    if (reading.field_separator.empty() && reading.chunks.size() > 1) {
        throw host::Error(name + ": the fields need a var_separator between them");
    }

    GenericProtocol protocol{.name = name,
                             .field_separator = reading.field_separator,
                             .line_separator = reading.line_separator,
                             .fields = {}};
    for (const Reading::Chunk& chunk : reading.chunks) {
        const std::string where = name + ": line " + std::to_string(chunk.line) + ": ";
        if (!plain_name(chunk.name)) {
            throw host::Error(where + (chunk.name.empty() ? std::string("a chunk with no <name>")
                                                          : "the chunk name '" + chunk.name +
                                                                "' has characters other than "
                                                                "letters, digits and _ - . [ ]"));
        }
        // protocol.fields holds just the chunks handled so far, so a match is an earlier chunk and
        // the error names the later one's line.
        if (protocol.field_index(chunk.name) >= 0) {
            throw host::Error(where + "a second chunk named '" + chunk.name + "'");
        }
        if (chunk.type == "string") {
            throw host::Error(where + "the chunk '" + chunk.name +
                              "' sends a string, not a number");
        }
        ProtocolField field{.name = chunk.name, .node = chunk.node, .prefix = {}, .suffix = {}};
        std::string problem;
        // Either default leaves prefix and suffix empty, so a chunk without a format is read as a
        // bare number whatever its type.
        const std::string format =
            chunk.format.empty() ? (chunk.type == "float" ? "%f" : "%d") : chunk.format;
        if (!split_format(format, field, problem)) {
            throw host::Error(where + "the chunk '" + chunk.name + "': " + problem);
        }
        protocol.fields.push_back(std::move(field));
    }
    return protocol;
}

GenericProtocol read_generic_protocol(const std::string& path) {
    std::string name = file_name(path);
    // Parsed under the full path so that errors tell which file; the short name is set afterwards,
    // "dir/twin_panel.xml" becoming "twin_panel".
    GenericProtocol protocol =
        parse_generic_protocol(host::read_input_text(path, kProtocolFile), path);
    if (name.ends_with(".xml")) name.resize(name.size() - 4);
    protocol.name = name;
    return protocol;
}

}  // namespace feed
