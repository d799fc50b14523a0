/*
 * Turns a saver's settings into the fixed binary record stored beside its movies, and computes the
 * check word of a movie file. One layout table drives the serialisation: each row names an offset
 * and a source, and the writer walks the rows in order, taking values from the configuration or
 * the next unused filler word. Fillers, masks, check words and the expiry day must already be in
 * the configuration when the record is made, since writing only copies them.
 */
#include "publish/saver_config.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/app_services.h"
#include "core/crc32.h"
#include "core/file_ops.h"
#include "publish/projector_actions.h"
#include "publish/screen_saver.h"

namespace {

const wchar_t kConfigFileName[] = L"ssc0.dat";

enum class Field {
    kQuality,
    kExpireType,
    kFiller, // `count` filler words from the next one not yet written
    kMovieCheck,
    kMovieMask,
    kExpireDays,
    kWrapperMask,
    kExpiryDay,
    kWrapperCheck,
    kBgColor,
    kHasBgColor,
    kExitOnMouseMove,
    kExitOnMouseClick,
    kExitOnKeyPress,
    kHideMouseCursor,
    kExpire,
};

// Rows must not overlap, and offset + count * size must stay within kSaverConfigSize, because the
// writer does no bounds check of its own.
struct RecordField {
    std::size_t offset;
    Field field;
    std::size_t count; // filler words; 1 for the rest
    std::size_t size; // of one item: 4 for words, 1 for flags
};

// Offsets 128 to 131 and 138 to 139 are reserved and stay zero.
const RecordField kRecordLayout[] = {
    {0, Field::kQuality, 1, 4},
    {4, Field::kExpireType, 1, 4},
    {8, Field::kFiller, 1, 4},
    {12, Field::kMovieCheck, 1, 4},
    {16, Field::kFiller, 5, 4},
    {36, Field::kMovieMask, 1, 4},
    {40, Field::kExpireDays, 1, 4},
    {44, Field::kWrapperMask, 1, 4},
    {48, Field::kFiller, 6, 4},
    {72, Field::kExpiryDay, 1, 4},
    {76, Field::kWrapperCheck, 1, 4},
    {80, Field::kFiller, 3, 4},
    {92, Field::kBgColor, 1, 4},
    {96, Field::kFiller, 8, 4},
    {132, Field::kHasBgColor, 1, 1},
    {133, Field::kExitOnMouseMove, 1, 1},
    {134, Field::kExitOnMouseClick, 1, 1},
    {135, Field::kExitOnKeyPress, 1, 1},
    {136, Field::kHideMouseCursor, 1, 1},
    {137, Field::kExpire, 1, 1},
};

// Widens every field to one 32-bit word so that a single writer serves both words and flags.
// Signed values keep their bit pattern, so -1 becomes 0xFFFFFFFF.
std::uint32_t ValueOf(const SaverConfig& c, Field field)
{
    switch (field) {
    case Field::kQuality: return static_cast<std::uint32_t>(c.flash_quality);
    case Field::kExpireType: return static_cast<std::uint32_t>(c.expire_type);
    case Field::kMovieCheck: return c.movie_check;
    case Field::kMovieMask: return c.movie_mask;
    case Field::kExpireDays: return static_cast<std::uint32_t>(c.expire_days);
    case Field::kWrapperMask: return c.wrapper_mask;
    case Field::kExpiryDay: return static_cast<std::uint32_t>(c.expiry_day_number);
    case Field::kWrapperCheck: return c.wrapper_check;
    case Field::kBgColor: return c.bgcolor;
    case Field::kHasBgColor: return c.has_bgcolor ? 1 : 0;
    case Field::kExitOnMouseMove: return c.exit_on_mouse_move ? 1 : 0;
    case Field::kExitOnMouseClick: return c.exit_on_mouse_click ? 1 : 0;
    case Field::kExitOnKeyPress: return c.exit_on_key_press ? 1 : 0;
    case Field::kHideMouseCursor: return c.hide_mouse_cursor ? 1 : 0;
    case Field::kExpire: return c.expire ? 1 : 0;
    // Fillers need a running index that this function does not have, so SaverConfigRecord takes
    // them itself and never asks for them here.
    case Field::kFiller: break;
    }
    return 0;
}

// Writes the low `size` bytes, lowest first: 0x01020304 with size 4 gives 04 03 02 01, and with
// size 1 only 04.
void PutLittleEndian(SaverConfigBytes& bytes, std::size_t offset, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t DrawWord() { return static_cast<std::uint32_t>(Random()); }

} // namespace

void RandomizeSaverConfig(screen_saver& settings)
{
    SaverConfig& c = settings.config;
    // The order of the draws matters: another order would give a different record for the same
    // random sequence.
    for (std::uint32_t& filler : c.fillers)
        filler = DrawWord();
    c.movie_mask = DrawWord();
    c.wrapper_mask = DrawWord();
}

// For 15 March 2024 the rule gives 2024 × 365 + 3 × 30 + 15 = 738865. On failure *number keeps its
// old value.
bool SaverExpiryDayNumber(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t* number)
{
    const std::optional<std::int32_t> wide = ExpiryDayNumber(year, month, day);
    if (!wide)
        return false;
    *number = *wide;
    return true;
}

SaverConfigBytes SaverConfigRecord(const SaverConfig& config)
{
    // The braces zero the array; the reserved bytes have no row in the table and rely on this.
    SaverConfigBytes bytes{};
    // Runs on across rows, not restarting in each: offset 8 takes fillers[0], offsets 16 to 35
    // take 1 to 5, and the last row ends with 22. The table therefore needs 23 fillers, and a
    // changed count must be matched in the configuration.
    std::size_t filler = 0;
    for (const RecordField& row : kRecordLayout) {
        for (std::size_t i = 0; i < row.count; ++i) {
            const std::uint32_t value
                = row.field == Field::kFiller ? config.fillers[filler++] : ValueOf(config, row.field);
            PutLittleEndian(bytes, row.offset + i * row.size, value, row.size);
        }
    }
    return bytes;
}

bool WriteSaverConfigFile(const SaverConfig& config, const Path& folder)
{
    Path target;
    if (!target.Combine(kConfigFileName, folder))
        return false;
    const SaverConfigBytes bytes = SaverConfigRecord(config);
    AtomicFile file;
    if (!file.Open(target, nullptr, true))
        return false;
    file.Write(bytes.data(), bytes.size());
    return file.Commit();
}

// On failure *word is left as it was.
bool FileCheckWord(const Path& path, std::uint32_t* word)
{
    std::string native;
    if (!path.GetNativePath(native))
        return false;
    // Not blocking on open: a pipe or device in the movie's place is refused
    // below instead of waiting for a writer.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Checks the open descriptor, not the path, so the file tested is the very one read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::vector<std::uint8_t> prefix(kSaverCheckPrefixLength);
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so reading goes on until the prefix is full or
    // the file ends.
    while (ok && done < prefix.size()) {
        const ssize_t n = ::read(fd, prefix.data() + done, prefix.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        // Zero means end of file, which is no error: a 300-byte movie leaves done at 300 and ok
        // true.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // An empty file skips Crc32 and succeeds with a check word of 0.
    std::uint32_t crc = 0;
    if (!ok || (done > 0 && !Crc32(prefix.data(), static_cast<std::int32_t>(done), &crc)))
        return false;
    *word = crc;
    return true;
}
