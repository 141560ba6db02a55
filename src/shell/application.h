#pragma once

// Starts the desktop program; returns its exit code.
int RunSplicewell(int argc, char *argv[]);
