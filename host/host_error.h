// The one exception the host throws: a clear, one-line message naming the
// file or input and what is wrong with it. Thrown only on the host's side;
// nothing the host calls in a module ever sees it.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace host
