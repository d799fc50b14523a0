#pragma once
// Shared fixtures of the effect tests: a font backend whose advances are
// chosen by the test, and a build target with a given frame rate.
#include <map>
#include <memory>
#include <string>

#include "animation/text_fx.h"
#include "core/font.h"
#include "swf/swf_file_writer.h"

// Every character is `advance` points wide unless the table says otherwise.
class FixedAdvanceFonts : public FontBackend {
public:
    double advance = 10;
    std::map<char32_t, double> widths;

    int16_t SystemFamily() override { return 3; }
    int16_t FindFamily(const std::wstring&) override { return 3; }
    std::wstring FamilyName(int16_t) override { return L"Test Sans"; }
    bool LineMetrics(int16_t, uint16_t, uint32_t size, int32_t* a, int32_t* d, int32_t* l) override
    {
        *a = static_cast<int32_t>(size) * 65536 * 3 / 4;
        *d = static_cast<int32_t>(size) * 65536 / 4;
        *l = 0;
        return true;
    }
    bool OutlineMetrics(int16_t, uint16_t, uint32_t, char32_t, int32_t*, int32_t*, int32_t*,
                        int32_t*) override
    {
        return false;
    }
    bool IdealAdvance(int16_t, uint16_t, uint32_t, char32_t c, double* out) override
    {
        const auto it = widths.find(c);
        *out = it == widths.end() ? advance : it->second;
        return true;
    }
};

// Installs the fake fonts for the lifetime of the fixture.
class FontFixture {
public:
    FontFixture() { SetFontBackend(&fonts); }
    ~FontFixture() { SetFontBackend(nullptr); }
    FixedAdvanceFonts fonts;
};

// A movie writer that is never opened: it only lends its frame rate.
inline std::unique_ptr<SwfFileWriter> RateOnlyWriter(float rate)
{
    auto writer = std::make_unique<SwfFileWriter>();
    writer->SetMovie(11000, 8000, rate, 6);
    return writer;
}
