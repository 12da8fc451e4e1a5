/*
 * Keeps a bounded history of service calls for the process. Calls arrive one at a time through
 * record(), which trims the oldest when the store is full, and readers take them back in arrival
 * order until clear() empties it. service_log() hands every caller the same instance.
 */
#include "host/gauge/service_log.h"

#include <algorithm>

namespace host {

std::string_view service_name(Service service) {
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

// The room is taken once, so that recording never allocates.
ServiceLog::ServiceLog(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 2)) {
    calls_.reserve(capacity_);
}

void ServiceLog::record(const ServiceCall& call) {
    // The capacity is at least 2, so a half is at least one call and room is made each time. With
    // a capacity of 5, the sixth call drops 2, keeps 3 and becomes the fourth. Dropping half at
    // once means the remaining calls are shifted only once in many recordings.
    if (calls_.size() == capacity_) {
        const std::size_t older_half = capacity_ / 2;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(older_half));
        dropped_ += older_half;
    }
    calls_.push_back(call);
}

void ServiceLog::clear() {
    calls_.clear();
    dropped_ = 0;
}

std::vector<Service> ServiceLog::services() const {
    std::vector<Service> names;
    names.reserve(calls_.size());
    for (const ServiceCall& call : calls_) names.push_back(call.service);
    return names;
}

ServiceLog& service_log() {
    static ServiceLog log;
    return log;
}

}  // namespace host
