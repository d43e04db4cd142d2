#pragma once

#include "tests/sim/SimMemory.h"

#include <cstdint>

// A piece of device logic that lives on registers or record files of a
// group: a word the firmware changes, a command register, a log ring. The
// group calls it under its lock, around the plain memory access.
class SimBehaviour {
public:
    virtual ~SimBehaviour() = default;

    // Before the register's value is taken for a reply.
    virtual void beforeRead(SimMemory& memory, uint16_t reg) {
        (void)memory;
        (void)reg;
    }
    // After a request has stored the value.
    virtual void afterWrite(SimMemory& memory, uint16_t reg, uint16_t value) {
        (void)memory;
        (void)reg;
        (void)value;
    }
    // Before a record of a record file is looked up.
    virtual void beforeRecordRead(SimMemory& memory, uint16_t file, uint16_t record) {
        (void)memory;
        (void)file;
        (void)record;
    }
};
