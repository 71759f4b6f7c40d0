/*
 * Parses the command line, answers help and version requests itself, and otherwise hands the
 * options to the game, whose result becomes the exit status.
 */
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/SdlMemory.h"

int main(int argc, char** argv) {
    SdlMemory::Install();  // before anything in SDL allocates
    CommandLine cl;
    std::string error;
    if (!cl.Parse(argc, argv, error)) {
        std::fprintf(stderr, "toyclaw: %s\n", error.c_str());
        return 2;
    }
    // Help wins over version when both are set.
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("toyclaw %s\n", TOYCLAW_VERSION);
        return 0;
    }
    return RunGame(cl);
}
