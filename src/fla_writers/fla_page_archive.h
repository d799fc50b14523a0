// The archive that holds one "Page %d" stream; the second generation's page
// entry also reports its page format number.
#pragma once

#include "fla/fla_archive.h"

#include <cstdint>

class FlaPageArchive : public FlaArchive {
public:
    static constexpr std::uint32_t kPageFormat = 6;

    std::uint32_t page_format = kPageFormat;
};
