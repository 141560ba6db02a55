#pragma once
#include <QtTest>

// Skips the rest of a test when a program it needs (ffmpeg, ffprobe) is missing. In CI (the CI
// environment variable is set) a missing program means a broken installation, and a suite that
// skipped would pass having tested nothing: the test fails instead.
#define SKIP_WITHOUT_TOOL(available, reason)                                                      \
    do {                                                                                          \
        if (!(available)) {                                                                       \
            if (qEnvironmentVariableIsSet("CI"))                                                  \
                QFAIL(reason " (the CI variable is set: a missing program is a failure there)"); \
            QSKIP(reason);                                                                        \
        }                                                                                         \
    } while (false)
