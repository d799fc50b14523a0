// The second generation ("MX2004/8"): its document with the factories, its
// library and media classes, the "Contents" writer and the writer that
// fills the compound file.
#pragma once

#include "fla/fla_document.h"
#include "fla/fla_file.h"
#include "fla/fla_media.h"

#include <cstdint>

class FlaDocument8 : public FlaDocument {
public:
    // One page, the format version 7.
    FlaDocument8();
    // The document header of "Contents", up to the start of the swatches.
    std::uint32_t Serialise(FlaArchive& archive) override;
    FlaPage* AddPage() override;
    FlaSymbol* AddSymbol() override;
    FlaBitmap* AddBitmap() override;
    FlaSound* AddSound() override;
    std::uint32_t WritePublishProfile(FlaArchive& archive);
};

class FlaPage8 : public FlaPage {
public:
    explicit FlaPage8(std::uint32_t number);
    // The page's "CDocumentPage" entry of "Contents".
    std::uint32_t Serialise(FlaArchive& archive) override;
};

class FlaSymbol8 : public FlaSymbol {
public:
    FlaSymbol8();
    // The symbol's entry of "Contents".
    std::uint32_t Serialise(FlaArchive& archive) override;
    // Starts the symbol over with an empty timeline.
    void PrepareTimeline() override;
    FlaSymbol8* NewTimeline()
    {
        PrepareTimeline();
        return this;
    }
};

class FlaBitmap8 : public FlaBitmap {
public:
    // The bitmap's "CMediaBits" entry of "Contents".
    std::uint32_t WriteRecord(FlaArchive& archive) override;
};

// Sounds have no entry of their own in this generation; only their data
// stream is written.
class FlaSound8 : public FlaSound { };

class FlaPageName8 : public FlaPageName {
public:
    explicit FlaPageName8(FlaDocument& document)
        : document_(document)
    {
    }
    std::uint32_t Serialise(FlaArchive& archive) override { return SerialiseContents(document_, archive); }
    std::uint32_t SerialiseContents(FlaDocument& document, FlaArchive& archive);

private:
    FlaDocument& document_;
};

class FlaWriter8 : public FlaFile {
public:
    // Fills the compound file; false (and nothing added) when the document
    // cannot be represented or a stream could not take its bytes.
    bool Write(FlaDocument& document);
};
