// Scripts attached to keyframes, symbol instances and buttons: lines of
// ActionScript source, or a list of action records.
#pragma once

#include "fla/fla_archive.h"
#include "fla/fla_value_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FlaAction {
public:
    virtual ~FlaAction() = default;
    virtual std::uint32_t Type() const { return 0; }
    virtual std::uint32_t Serialise(FlaArchive& archive) const;
};

// A player command; the kind picks the command and its argument.
class FlaFscommand : public FlaAction {
public:
    explicit FlaFscommand(int kind);
    std::uint32_t Type() const override { return 6; }
    std::uint32_t Serialise(FlaArchive& archive) const override;

    std::uint32_t value_a = 0;
    std::uint32_t value_b = 0;
    FlaPascal command{};
    FlaPascal argument{};
};

class FlaActionNumber : public FlaAction {
public:
    explicit FlaActionNumber(std::int32_t n)
        : number(n)
    {
    }
    std::uint32_t Type() const override { return 11; }
    std::uint32_t Serialise(FlaArchive& archive) const override;

    std::int32_t number;
};

class FlaActionEnd : public FlaAction {
public:
    std::uint32_t Type() const override { return 12; }
};

class FlaScript {
public:
    static constexpr std::uint32_t kTextMode = 1;

    FlaScript() = default;
    FlaScript(const FlaScript&) = delete;
    FlaScript& operator=(const FlaScript&) = delete;
    virtual ~FlaScript() = default;

    // The frame-script record of a writer generation.
    virtual std::uint32_t Serialise(FlaArchive& archive) = 0;
    // The record of a button's handler, with its event word.
    virtual std::uint32_t SerialiseHandler(std::uint32_t event_word, FlaArchive& archive) = 0;
    virtual void UseText() { mode = kTextMode; }

    void AddLine(const std::wstring& line);
    // Lines in text mode, actions otherwise; 0 means empty.
    std::size_t HasContent() const { return mode == kTextMode ? lines.size() : actions.size(); }

    std::vector<std::unique_ptr<FlaAction>> actions;
    std::vector<std::wstring> lines;
    std::wstring joined_text;
    std::uint32_t mode = kTextMode;
};
