// Makes the ready-made pictures of the graphic effects from our own source
// art, at build time:
//   quillet_effect_art SOURCE_FOLDER OUTPUT_FOLDER
// writes OUTPUT_FOLDER/rsrc/xDAS/<id>.swf and OUTPUT_FOLDER/rsrc/xDAF/<id>.
// A source that cannot be read or is malformed is reported and fails the
// build (exit 1); nothing half-made is left in its place.
#include <cstdio>
#include <string>

#include "core/intermediates.h"
#include "effect_art_builder.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillet_effect_art SOURCE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    // A build step makes its output and nothing in the builder's home.
    KeepNoRecords();
    std::string error;
    if (!BuildEffectArt(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "quillet_effect_art: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
