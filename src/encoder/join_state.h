#pragma once

// Where a join is: made, checking its files, writing, or ended one of three ways.
enum class JoinState {
    Ready,    // not started
    Checking, // opening and checking the files, before anything is written
    Running,  // writing the output
    Finished, // the output is in place, complete
    Failed,   // ended by an error; nothing of the output is left
    Stopped,  // stopped; nothing of the output is left
};

inline bool IsEnded(JoinState state)
{
    return state == JoinState::Finished || state == JoinState::Failed || state == JoinState::Stopped;
}
