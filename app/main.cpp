/*
 * Passes the arguments to RunSplicewell and exits with its result.
 */
#include "application.h"

int main(int argc, char *argv[])
{
    return RunSplicewell(argc, argv);
}
