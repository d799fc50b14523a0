// The in-memory authoring document: stage, frame rate, colours, pages,
// library symbols and media. Each FLA writer generation derives it and
// supplies the factories, so everything added belongs to the generation
// that writes it.
#pragma once

#include "fla/fla_archive.h"
#include "fla/fla_elements.h"
#include "fla/fla_media.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One scene. The generation creates it numbered page count + 1, with its
// timeline.
class FlaPage {
public:
    explicit FlaPage(std::uint32_t page_number);
    FlaPage(const FlaPage&) = delete;
    FlaPage& operator=(const FlaPage&) = delete;
    virtual ~FlaPage();
    // The page entry of a generation that writes one; none by default.
    virtual std::uint32_t Serialise(FlaArchive& archive) { return 0; }

    std::uint32_t number;
    std::unique_ptr<FlaTimeline> timeline;
    std::wstring scene_name;
    std::wstring page_name;
};

// The names of the first page, which the writers' "Contents" record holds.
class FlaPageName {
public:
    FlaPageName();
    virtual ~FlaPageName() = default;
    virtual std::uint32_t Serialise(FlaArchive& archive) = 0;

    FlaPascal page_name;
    FlaPascal scene_name;
};

class FlaDocument {
public:
    static constexpr int kTwips = 1;

    FlaDocument();
    FlaDocument(const FlaDocument&) = delete;
    FlaDocument& operator=(const FlaDocument&) = delete;
    virtual ~FlaDocument();
    // Restores the defaults and adds one page.
    virtual void Reset();
    virtual std::uint32_t Serialise(FlaArchive& archive) = 0;
    virtual FlaPage* AddPage() = 0;
    virtual FlaSymbol* AddSymbol() = 0;
    virtual FlaBitmap* AddBitmap() = 0;
    virtual FlaSound* AddSound() = 0;

    // Twips when unit is kTwips, pixels otherwise.
    void SetSize(std::int32_t width, std::int32_t height, int unit);
    std::int32_t Width(int unit) const { return unit == kTwips ? stage_width : stage_width / 20; }
    std::int32_t Height(int unit) const { return unit == kTwips ? stage_height : stage_height / 20; }
    void SetFrameRate(std::uint8_t fps) { frame_rate = fps; }
    void SetBackground(std::uint32_t rgba) { background = rgba; }
    FlaPage* Page(int index) const;

    std::uint16_t settings_word = 5;
    std::uint8_t setting_bytes[3] = {0, 3, 21};
    std::uint8_t format_version = 5;
    std::int32_t stage_width = 6000;
    std::int32_t stage_height = 4000;
    std::uint32_t background = PackRgba(255, 255, 255, 255);
    std::uint32_t second_colour = PackRgba(0, 0, 0, 255);
    std::uint8_t frame_rate = 12;
    std::vector<std::unique_ptr<FlaPage>> pages;
    std::vector<std::unique_ptr<FlaSymbol>> symbols;
    std::vector<std::unique_ptr<FlaBitmap>> bitmaps;
    std::vector<std::unique_ptr<FlaSound>> sounds;

private:
    void SetDefaults();
};
