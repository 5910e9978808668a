/*
 * Hands the command line to the launcher, whose result becomes the exit code.
 */
#include "app/Launcher.h"

int main(int argc, char** argv) { return Tovrek::Tessary::Launcher::Run(argc, argv); }
