#pragma once
#include "encoder_error.h"
#include "join_state.h"

#include <optional>

// How a join ended.
struct JoinConclusion
{
    JoinState state = JoinState::Stopped; // Finished, Failed or Stopped
    // Whether the output is in place, complete: after a join that finished, and also when a stop
    // came as the output was taking its name (the state is Finished then).
    bool outputCompleted = false;
    // Why it failed: the number, the file it is about where there is one, and the description.
    std::optional<EncoderError> error;
    // Whether it failed while the files were checked and the output made, before anything was
    // written.
    bool failedWhileChecking = false;
};
