/*
 * Parses the command line, then runs the game unless parsing has already settled the exit code.
 */
#include "app/Game.h"

int main(int argc, char** argv) {
    zk::AppOptions options;
    if (int code = zk::ParseOptions(argc, argv, options); code >= 0) return code;
    return zk::RunGame(options);
}
