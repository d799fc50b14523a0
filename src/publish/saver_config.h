#pragma once
// The screen saver's configuration record "ssc0.dat": 140 bytes that the
// saver executable reads from its Resources folder. Its words are written
// field by field in little-endian order, flags as single bytes; the filler
// words and the masks change with every build so that no two bundles carry
// the same record, and each movie's check word ties the record to the movie
// it was built with.
#include <array>
#include <cstdint>

#include "core/path.h"

class screen_saver;
struct SaverConfig;

inline constexpr std::size_t kSaverConfigSize = 140;
// How many leading bytes of a movie enter its check word. The saver
// executable checks the same number of bytes, so this never changes alone.
inline constexpr std::int32_t kSaverCheckPrefixLength = 1024;

using SaverConfigBytes = std::array<std::uint8_t, kSaverConfigSize>;

// Draws the filler words (in offset order), then the movie mask and the
// wrapper mask, from the program's random source.
void RandomizeSaverConfig(screen_saver& settings);
// year × 365 + month × 30 + day, by the projectors' rule (ExpiryDayNumber);
// false for a day the calendar does not have or a value that does not fit
// the record's signed 32-bit word.
bool SaverExpiryDayNumber(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t* number);
// The record's 140 bytes; the reserved bytes are zero.
SaverConfigBytes SaverConfigRecord(const SaverConfig& config);
// Writes "ssc0.dat" into the folder, replacing an old one; false when it
// could not be written whole.
bool WriteSaverConfigFile(const SaverConfig& config, const Path& folder);
// The CRC-32 of the first kSaverCheckPrefixLength bytes of the file (all of
// a shorter one). False when the file cannot be read: a regular file only.
bool FileCheckWord(const Path& path, std::uint32_t* word);
