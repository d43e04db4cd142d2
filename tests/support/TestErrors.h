#pragma once

#include "platform/ProgramError.h"

#include <gtest/gtest.h>

// The error a call raises; fails the test when it raises none.
template <typename Call> ProgramError ErrorOf(Call&& call) {
    try {
        call();
    } catch (const ProgramError& error) {
        return error;
    }
    ADD_FAILURE() << "no ProgramError raised";
    return ProgramError(0, QString(), QString());
}
