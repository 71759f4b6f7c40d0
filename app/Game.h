#pragma once
#include "app/CommandLine.h"

// Runs the game as the command line says; returns the process exit status.
int RunGame(const CommandLine& options);
