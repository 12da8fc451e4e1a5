// What the platform library offers beyond the Windows services: the controls
// a test or a tool uses to watch and steer it (call log, faults, clock, mixer).
#pragma once

#define PLATFORM_EXPORT __attribute__((visibility("default")))
