#pragma once

#include "platform/ProgramError.h"

#include <gtest/gtest.h>
#include <optional>

// The error of type Error (a ProgramError or one derived from it) that a
// call raises; fails the test and answers nothing when it raises none.
template <typename Error, typename Call> std::optional<Error> RaisedBy(Call&& call) {
    try {
        call();
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "no error of the expected kind raised";
    return std::nullopt;
}

// The error a call raises; fails the test when it raises none.
template <typename Call> ProgramError ErrorOf(Call&& call) {
    return RaisedBy<ProgramError>(std::forward<Call>(call)).value_or(ProgramError(0, QString(), QString()));
}
