// The panel service calls the modules make, in order, with their arguments.
// Tests read it to see what a routine asked of the host, and clear it
// between steps. A host running a panel for hours calls the services
// without end, so the log keeps only the most recent calls: when it is
// full, its older half goes and is counted as dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

// The twelve services, in the order of the services table.
enum class Service {
    element_list_query,
    element_list_install,
    element_list_initialize,
    element_list_update,
    element_list_generate,
    element_list_plot,
    element_list_kill,
    mouse_list_install,
    mouse_list_register,
    mouse_list_unregister,
    initialize_var,
    lookup_var,
};

std::string_view service_name(Service service);

struct ServiceCall {
    Service service;
    const void* subject;    // the element, the mouse list or the MODULE_VAR the call is about
    const void* second;     // the resource handle (element_list_install) or the GAUGEHDR
                            // (mouse list services); null otherwise
    const void* face_size;  // mouse_list_install only
    std::uint32_t phase;    // element_list_generate only
};

// The calls a log holds at most: 18 updates a second of a full panel, each
// gauge's update, generate and draw with a few variable lookups, fill it in
// about a minute.
inline constexpr std::size_t kServiceLogCapacity = 65536;

class ServiceLog {
  public:
    // Holds at most `capacity` calls (at least 2), and never fewer than the
    // capacity / 2 most recent once it has had that many.
    explicit ServiceLog(std::size_t capacity = kServiceLogCapacity);

    void record(const ServiceCall& call);
    // The calls kept, oldest first; the vector stays the same object for the
    // log's whole life.
    const std::vector<ServiceCall>& calls() const { return calls_; }
    // The calls that went, oldest first, to make room since the last clear().
    std::size_t dropped() const { return dropped_; }
    void clear();
    // The services called, in order, without their arguments.
    std::vector<Service> services() const;

  private:
    std::size_t capacity_;
    std::vector<ServiceCall> calls_;
    std::size_t dropped_ = 0;
};

// The process's log: every service of every loaded module records here.
ServiceLog& service_log();

}  // namespace host
