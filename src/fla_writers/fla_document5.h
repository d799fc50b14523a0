// The first generation ("5/MX/MX2004"): its document with the factories,
// its library and media classes, the "Contents" writer and the writer that
// fills the compound file.
#pragma once

#include "fla/fla_document.h"
#include "fla/fla_file.h"
#include "fla/fla_media.h"

#include <cstdint>

class FlaDocument5 : public FlaDocument {
public:
    // One page, the format version 5.
    FlaDocument5();
    // The first generation has no document record of its own.
    std::uint32_t Serialise(FlaArchive&) override { return 0; }
    FlaPage* AddPage() override;
    FlaSymbol* AddSymbol() override;
    FlaBitmap* AddBitmap() override;
    FlaSound* AddSound() override;
};

class FlaPage5 : public FlaPage {
public:
    explicit FlaPage5(std::uint32_t number);
};

class FlaSymbol5 : public FlaSymbol {
public:
    FlaSymbol5();
    // The symbol's "CDocumentPage" entry of "Contents".
    std::uint32_t Serialise(FlaArchive& archive) override;
    std::uint32_t SerialiseEntry(FlaArchive& archive) { return Serialise(archive); }
};

class FlaBitmap5 : public FlaBitmap {
public:
    // The bitmap's "CMediaBits" entry of "Contents".
    std::uint32_t WriteRecord(FlaArchive& archive) override;
    std::uint32_t SerialiseEntry(FlaArchive& archive) { return WriteRecord(archive); }
};

class FlaSound5 : public FlaSound { };

// The carrier of the "Contents" writer; the page is always "Page 1" of
// "Scene 1" here.
class FlaPageName5 : public FlaPageName {
public:
    explicit FlaPageName5(FlaDocument& document)
        : document_(document)
    {
    }
    std::uint32_t Serialise(FlaArchive& archive) override { return SerialiseContents(document_, archive); }
    std::uint32_t SerialiseContents(FlaDocument& document, FlaArchive& archive);

private:
    FlaDocument& document_;
};

class FlaWriter5 : public FlaFile {
public:
    // Fills the compound file; false (and nothing added) when the document
    // cannot be represented or a stream could not take its bytes.
    bool Write(FlaDocument& document);
};
