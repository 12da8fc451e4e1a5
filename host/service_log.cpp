/*
 * Gives each service its name as text, draws the bare sequence of services from a log, and holds
 * the one log the process shares.
 */
#include "host/service_log.h"

namespace host {

std::string_view service_name(Service service) {
    // There is no default case, so a compiler can warn when a new Service has no name here; a
    // value outside the enumerators falls to the text at the end.
    switch (service) {
        case Service::element_list_query:
            return "element_list_query";
        case Service::element_list_install:
            return "element_list_install";
        case Service::element_list_initialize:
            return "element_list_initialize";
        case Service::element_list_update:
            return "element_list_update";
        case Service::element_list_generate:
            return "element_list_generate";
        case Service::element_list_plot:
            return "element_list_plot";
        case Service::element_list_kill:
            return "element_list_kill";
        case Service::mouse_list_install:
            return "mouse_list_install";
        case Service::mouse_list_register:
            return "mouse_list_register";
        case Service::mouse_list_unregister:
            return "mouse_list_unregister";
        case Service::initialize_var:
            return "initialize_var";
        case Service::lookup_var:
            return "lookup_var";
    }
    return "unknown service";
}

std::vector<Service> ServiceLog::services() const {
    std::vector<Service> names;
    names.reserve(calls_.size());
    for (const ServiceCall& call : calls_) names.push_back(call.service);
    return names;
}

ServiceLog& service_log() {
    // Built on the first call and kept until static objects are destroyed at exit, so callers may
    // hold on to the reference.
    static ServiceLog log;
    return log;
}

}  // namespace host
