// One gauge made ready to look at: the variables set as asked, the module
// loaded, installed and initialized, the clicks made where asked (in the
// pixels of the picture at its scale), and the needles settled. The render
// command draws it; anything else that wants the gauge running as a person
// would see it (a recording of its sounds) starts from the same session.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/gauge/gauge.h"

namespace gaugeview {

struct ClickPoint {
    int x;
    int y;
};

struct SessionOptions {
    std::string module;  // a path, or a deliverable name
    std::string module_folder;
    std::vector<std::string> settings;  // TOKEN=VALUE or NAME=VALUE
    std::vector<ClickPoint> clicks;
    double scale = 1.0;
};

class GaugeSession {
  public:
    explicit GaugeSession(const SessionOptions& options);

    host::Gauge& gauge() { return *gauge_; }
    // The gauge's place on a picture of it at the session's scale.
    host::Placement placement() const;
    // The picture's size; throws host::Error naming the scale when it has
    // no pixel or is larger than the largest picture (picture_size.h).
    host::Size picture_size() const;

  private:
    std::unique_ptr<host::Gauge> gauge_;
    double scale_;
};

// "X,Y" in whole pixels; throws host::Error ("bad click 'a,b' (expected X,Y)").
ClickPoint parse_click(const std::string& text);

// The module a name or path leads to, with `folder` where names are looked
// up; throws host::Error for a Windows module, naming the native one, and
// for a name no module of the folder bears, naming the nearest and `gaugeview
// list`.
std::string native_module_path(const std::string& name_or_path, const std::string& folder);

}  // namespace gaugeview
