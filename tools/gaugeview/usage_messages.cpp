#include "tools/gaugeview/usage_messages.h"

#include <sstream>
#include <string_view>
#include <vector>

namespace gaugeview {
namespace {

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// What follows `marker` in the text, or nothing when it is not there.
bool after(const std::string& text, std::string_view marker, std::string& rest) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return false;
    rest = text.substr(at + marker.size());
    return true;
}

// The name a message starts with, before its first ": ".
std::string name_before_colon(const std::string& text) {
    return text.substr(0, text.find(": "));
}

std::string times(const std::string& count) {
    return count == "1" ? "once" : count + " times";
}

std::string extras(const std::string& text) {
    std::string rest;
    if (!after(text, "not expected: ", rest)) return text;
    const std::vector<std::string> words = words_of(rest);
    if (words.empty()) return text;
    const std::string more =
        words.size() > 1 ? " (and " + std::to_string(words.size() - 1) + " more)" : "";
    const std::string& first = words.front();
    if (first.size() > 1 && first.front() == '-') return "unknown option " + first + more;
    return "unexpected argument '" + first + "'" + more;
}

std::string mismatch(const std::string& text) {
    const std::string name = name_before_colon(text);
    const std::vector<std::string> words = words_of(text.substr(name.size()));
    std::string rest;
    // "NAME: At Most 1 required but received 2"
    if (after(text, "At Most ", rest) && words.size() >= 7) {
        const std::string most = words[3];
        const std::string given = words.back();
        return name + " is given " + times(given) + " (it takes " +
               (most == "1" ? std::string("one value") : "at most " + most + " values") + ")";
    }
    // "NAME: At least 2 required but received 1"
    if (after(text, "At least ", rest) && words.size() >= 7) {
        return name + " needs at least " + words[3] + " values, and is given " + words.back();
    }
    // "NAME: 1 required FLOAT missing"
    if (text.ends_with(" missing")) return name + " needs a value";
    // "Expected exactly 1 arguments to NAME, got 2"
    if (after(text, "arguments to ", rest)) {
        const std::string option = rest.substr(0, rest.find(','));
        return option + " is given the wrong number of values";
    }
    // "NAME was given a disallowed flag override"
    if (text.ends_with("disallowed flag override")) {
        return text.substr(0, text.find(' ')) + " takes no value";
    }
    return text;
}

std::string conversion(const std::string& text) {
    std::string rest;
    // "Could not convert: NAME = VALUE"
    if (after(text, "Could not convert: ", rest)) {
        const std::size_t equals = rest.find(" = ");
        if (equals != std::string::npos) {
            return rest.substr(0, equals) + ": '" + rest.substr(equals + 3) +
                   "' is not a value it takes";
        }
    }
    // "The value VALUE is not an allowed value for NAME"
    if (after(text, "The value ", rest)) {
        const std::size_t is = rest.find(" is not an allowed value for ");
        if (is != std::string::npos) {
            return rest.substr(is + 29) + ": '" + rest.substr(0, is) + "' is not a value it takes";
        }
    }
    // "NAME: too many inputs for a flag", "NAME: Should be true/false or a number"
    if (text.ends_with("for a flag") || text.ends_with("true/false or a number")) {
        return name_before_colon(text) + " takes no value";
    }
    return text;
}

std::string joined(const std::string& text, std::string_view word, std::string_view instead) {
    const std::size_t at = text.find(word);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + std::string(instead) + text.substr(at + word.size());
}

}  // namespace

std::string usage_message(const CLI::ParseError& error) {
    const std::string text = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) return extras(text);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) return mismatch(text);
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) return conversion(text);
    // "A requires B", "A excludes B"
    if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
        return joined(text, " requires ", " needs ");
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        return joined(text, " excludes ", " cannot be given with ");
    }
    return text;
}

}  // namespace gaugeview
