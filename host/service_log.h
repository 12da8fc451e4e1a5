// Every panel service call the modules make, in order, with its arguments.
// Tests read it to see what a routine asked of the host, and clear it
// between steps.
#pragma once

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

class ServiceLog {
  public:
    void record(const ServiceCall& call) { calls_.push_back(call); }
    const std::vector<ServiceCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The services called, in order, without their arguments.
    std::vector<Service> services() const;

  private:
    std::vector<ServiceCall> calls_;
};

// The process's log: every service of every loaded module records here.
ServiceLog& service_log();

}  // namespace host
