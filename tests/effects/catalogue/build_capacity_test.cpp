// What a movie's characters and a document's library need, counted before
// the build: over the whole catalogue (every entry effect with every exit,
// texts of letters, spaces, empty lines and none, lines a leading puts on
// one height, two styles) the count is what the builds then make, text by
// text, to the character and to the symbol; and a project of exactly what
// a movie or a document holds is made, while one more is refused before
// anything is built or written, with the number of its first texts that
// are made, a background picture counted when the build draws it.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "../support/fx_clip_movie.h"
#include "animation/build_capacity.h"
#include "animation/build_refusals.h"
#include "animation/effect_registry.h"
#include "animation/fla_export.h"
#include "animation/font_registry.h"
#include "animation/fx_params.h"
#include "animation/movie_builder.h"
#include "animation/swf_data.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/app_services.h"
#include "core/path.h"
#include "core/run_notes.h"
#include "core/text_encoding.h"
#include "effects/catalogue/effect_families.h"
#include "fla/fla_document.h"
#include "fla_writers/fla_writer_status.h"
#include "test_paths.h"

namespace {

class BuildCapacity : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        UseEffectFamilies(registry());
        registry().RegisterAll();
        dir = std::filesystem::path(scratch.File("movies"));
        std::filesystem::create_directories(dir);
    }

    static text_item* Add(text_data& doc, const text_fx* entry, const text_fx* exit, const std::wstring& text)
    {
        auto* item = new text_item();
        item->SetText(text);
        text_fx* fx = entry->Clone();
        if (!fx->takes_no_exit)
            fx->SetOutFx(exit ? exit->Clone() : nullptr);
        item->SetFx(fx);
        doc.InsertItem(item, doc.ItemCount());
        return item;
    }

    // Every entry with one exit, each in five texts.
    static constexpr std::int32_t kTextsPerEntry = 5;
    static void AddEveryEntry(text_data& doc, const text_fx* exit)
    {
        for (const text_fx* entry : EffectRegistry::Get().Entries()) {
            Add(doc, entry, exit, L"Grüße");
            Add(doc, entry, exit, L"a b\n\ncd")->SetFontSize(30);
            // Lines a leading that takes back the font size puts on one
            // height: one run of letters.
            text_item* merged = Add(doc, entry, exit, L"xy\nz");
            merged->SetLeading(-static_cast<std::int32_t>(merged->style.font.GetSize()));
            Add(doc, entry, exit, L"\n");
            Add(doc, entry, exit, L"q\r\nq")->SetVAlign(1);
        }
    }

    // With a colour of their own, no entry's texts share the movie's letter
    // clips and glyph sprites with another's: each is made for the entry
    // that asks for it, or for none. Else all share one colour.
    static void ColourEntries(text_data& doc, bool ownColours)
    {
        for (std::int32_t i = 0; i < doc.ItemCount(); ++i)
            doc.ItemAt(i)->SetColor(ownColours ? static_cast<std::uint32_t>(0x102030 + i / kTextsPerEntry) : 0);
    }

    // The texts whose counts differ from what their builds took, named by
    // their entry effects.
    static std::string Differing(const std::vector<std::uint64_t>& counted, const std::vector<std::uint64_t>& built)
    {
        const std::vector<text_fx*>& entries = EffectRegistry::Get().Entries();
        if (counted.size() != built.size())
            return std::to_string(counted.size()) + " texts counted, " + std::to_string(built.size()) + " built";
        std::string texts;
        for (std::size_t i = 0; i < counted.size(); ++i)
            if (counted[i] != built[i])
                texts += " " + Name(entries[(i / kTextsPerEntry) % entries.size()]) + " text "
                    + std::to_string(i % kTextsPerEntry + 1) + " (" + std::to_string(counted[i]) + " counted, "
                    + std::to_string(built[i]) + " built);";
        return texts;
    }

    static std::string Name(const text_fx* exit) { return std::string(exit->name.begin(), exit->name.end()); }

    static const text_fx* Named(const std::vector<text_fx*>& list, const std::wstring& name)
    {
        for (const text_fx* fx : list)
            if (fx->name == name)
                return fx;
        return nullptr;
    }

    // Texts that cost one character (one symbol) more for each line: the
    // entry "Silent" draws each line of a text as a sprite (a symbol) of
    // its own, and at a speed of 0 takes no time, so that a text of
    // thousands of lines is a small movie; its exit "[None]" adds nothing.
    text_item* AddLines(text_data& doc, std::size_t lines, const std::wstring& line = L"Grüße")
    {
        const text_fx* silent = Named(registry().Entries(), L"Silent");
        const text_fx* none = Named(registry().Exits(), L"[None]");
        EXPECT_TRUE(silent && none);
        std::wstring text = line;
        for (std::size_t i = 1; i < lines; ++i)
            text += L"\n" + line;
        text_item* item = Add(doc, silent, none, text);
        text_fx* fx = item->effect.get();
        for (const FxParamRow& row : *fx->Params())
            FxSetParam(*fx, row, 0);
        return item;
    }

    // A project of `texts` such texts, each of two lines at least, whose
    // lines make `total`, however much the project and each text need
    // besides: what that is, is learnt from what `made` counts of projects
    // of one and two texts (a line break is a character of the font too,
    // once).
    void FillTo(
        text_data& doc, std::size_t texts, std::uint64_t total, const std::function<std::uint64_t(text_data&)>& made)
    {
        auto projectOf = [this](std::vector<std::size_t> lines) {
            auto doc = std::make_unique<text_data>();
            for (std::size_t n : lines)
                AddLines(*doc, n);
            return doc;
        };
        const std::uint64_t one = made(*projectOf({2}));
        const std::uint64_t perLine = made(*projectOf({3})) - one;
        const std::uint64_t perText = made(*projectOf({2, 2})) - one;
        ASSERT_EQ(perLine, 1u);
        // one + (texts − 1) × perText counts the first two lines of each.
        std::uint64_t lines = total - one - (texts - 1) * perText;
        for (std::size_t i = 0; i < texts; ++i) {
            const std::uint64_t share = i + 1 < texts ? lines / (texts - i) : lines;
            AddLines(doc, static_cast<std::size_t>(share + 2));
            lines -= share;
        }
    }

    // The characters a built movie defines.
    std::uint64_t Characters(text_data& doc) const
    {
        SwfBuildResult built;
        EXPECT_TRUE(BuildSwfMovie(doc, Path((dir / "probe.swf").wstring()), -1, false, &built))
            << WideToUtf8Lossy(built.error);
        std::filesystem::remove(dir / "probe.swf");
        return built.characters;
    }

    // What the folder holds: nothing, after a refusal.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    static bool NoneBuilt(const text_data& doc)
    {
        for (std::int32_t i = 0; i < doc.ItemCount(); ++i)
            if (!doc.ItemAt(i)->effect->build_item.text.empty())
                return false;
        return true;
    }

    FxScratch scratch;
    std::filesystem::path dir;
};

TEST_F(BuildCapacity, EveryEffectWithEveryExitIsCountedAsItsBuildsMakeIt)
{
    const std::vector<text_fx*>& exits = registry().Exits();
    ASSERT_FALSE(exits.empty());
    ASSERT_FALSE(registry().Entries().empty());
    for (std::size_t x = 0; x < exits.size(); ++x) {
        text_data doc;
        // In every other movie the entries' texts share one colour, and a
        // text counts the letter clip and the glyph sprites that no text
        // before it asked for, whatever its effect; the mouse button's two
        // characters in those movies.
        const bool shared = x % 2 == 1;
        AddEveryEntry(doc, exits[x]);
        ColourEntries(doc, !shared);
        if (shared)
            doc.swf_data.SetMouseClickAction(kUrlActionGetUrl);

        // The movie: every character it defines, counted.
        doc.current_registry = &doc.font_registry;
        doc.RefillFonts(kRegistrySwf);
        // Counting draws no random number, so a build after it draws what
        // it would without it.
        const std::uint64_t draws = RandomDraws();
        const SwfCharacterCount counted = CountSwfCharacters(doc, -1, false);
        EXPECT_EQ(RandomDraws(), draws) << Name(exits[x]);
        SwfBuildResult built;
        ASSERT_TRUE(BuildSwfMovie(doc, Path((dir / "all.swf").wstring()), -1, false, &built))
            << Name(exits[x]) << ": " << std::string(built.error.begin(), built.error.end());
        EXPECT_EQ(counted.needed, built.characters) << Name(exits[x]);
        EXPECT_EQ(counted.fitting, doc.ItemCount()) << Name(exits[x]);
        // Text by text, in the order of the build: what each adds of its
        // own and of the movie's letters.
        EXPECT_EQ(Differing(counted.text_characters, built.text_characters), "") << Name(exits[x]);

        // The document: what each text adds to the library, counted, is
        // what a second copy of every text adds to a built document. Its
        // letters are its own, made before the texts: one colour serves.
        ColourEntries(doc, false);
        const std::uint64_t before = RandomDraws();
        const FlaItemNeeds needs = CountFlaItemNeeds(doc, 7);
        EXPECT_EQ(RandomDraws(), before) << Name(exits[x]);
        const std::size_t symbols = std::accumulate(needs.symbols.begin(), needs.symbols.end(), std::size_t{0});
        const std::size_t bitmaps = std::accumulate(needs.bitmaps.begin(), needs.bitmaps.end(), std::size_t{0});
        const std::unique_ptr<FlaDocument> once = BuildFlaDocument(doc, 7);
        ASSERT_NE(once, nullptr) << Name(exits[x]);
        const std::size_t once_symbols = once->symbols.size(), once_bitmaps = once->bitmaps.size();
        AddEveryEntry(doc, exits[x]);
        ColourEntries(doc, false);
        const std::unique_ptr<FlaDocument> twice = BuildFlaDocument(doc, 7);
        ASSERT_NE(twice, nullptr) << Name(exits[x]);
        EXPECT_EQ(twice->symbols.size() - once_symbols, symbols) << Name(exits[x]);
        EXPECT_EQ(twice->bitmaps.size() - once_bitmaps, bitmaps) << Name(exits[x]);
    }
}

TEST_F(BuildCapacity, AMovieOfAllItsCharactersIsMadeAndOneMoreIsRefusedBeforeAnythingIsBuilt)
{
    auto characters = [this](text_data& doc) { return Characters(doc); };
    const std::filesystem::path movie = dir / "Grüße.swf";
    const Path target(Utf8ToWide(movie.string()));

    // A twentieth text in a font of its own after nineteen that take 65535
    // characters: refused before any text is built, and its first 19 texts
    // are what fits, since a movie of them alone holds no more fonts than
    // theirs.
    auto serif = [this](text_data& doc) {
        text_item* item = AddLines(doc, 2);
        EXPECT_TRUE(item->style.font.SetFamilyByName(L"Liberation Serif"));
    };
    // What the text adds: all a movie of it alone holds but the main sprite.
    text_data alone;
    serif(alone);
    const std::uint64_t serifText = characters(alone) - 1;
    text_data full;
    ASSERT_NO_FATAL_FAILURE(FillTo(full, 19, 65535, characters));
    serif(full);
    SwfBuildResult built;
    EXPECT_FALSE(BuildSwfMovie(full, target, -1, false, &built));
    EXPECT_EQ(WideToUtf8Lossy(built.error),
        "The movie needs more than the 65535 characters a movie can hold: with its 20 texts it would need "
            + WideToUtf8Lossy(GroupedDigits(65535 + serifText))
            + ", and only its first 19 texts fit in one movie. How many texts a movie can take depends on their "
              "effects and letters.");
    EXPECT_TRUE(NoneBuilt(full));
    EXPECT_EQ(Files(), std::vector<std::string>{});

    // Those 19 texts, 65535 characters: the movie is made, and swf-parser
    // reads it.
    ASSERT_TRUE(full.RemoveItem(19));
    ASSERT_TRUE(BuildSwfMovie(full, target, -1, false, &built)) << WideToUtf8Lossy(built.error);
    EXPECT_EQ(built.characters, 65535u);
    std::string log;
    EXPECT_TRUE(fxtest::SwfParserReads(movie, log)) << log;
    std::filesystem::remove(movie);

    // One line more needs one character more: refused before any text is
    // built, and nothing is written, not even beside the movie.
    text_data over;
    ASSERT_NO_FATAL_FAILURE(FillTo(over, 20, 65536, characters));
    EXPECT_FALSE(BuildSwfMovie(over, target, -1, false, &built));
    EXPECT_EQ(WideToUtf8Lossy(built.error),
        "The movie needs more than the 65535 characters a movie can hold: with its 20 texts it would need 65,536, "
        "and only its first 19 texts fit in one movie. How many texts a movie can take depends on their effects "
        "and letters.");
    EXPECT_TRUE(NoneBuilt(over));
    EXPECT_EQ(Files(), std::vector<std::string>{});

    // A text alone fits: its preview is made. A text that alone needs more
    // is refused alike.
    EXPECT_TRUE(BuildSwfMovie(over, target, 19, false, &built)) << WideToUtf8Lossy(built.error);
    std::filesystem::remove(movie);
    text_data two;
    AddLines(two, 2);
    const std::uint64_t twoLines = characters(two);
    text_data lines;
    AddLines(lines, 70000);
    EXPECT_FALSE(BuildSwfMovie(lines, target, 0, false, &built));
    EXPECT_EQ(WideToUtf8Lossy(built.error),
        "The movie needs more than the 65535 characters a movie can hold: text 1 (\u201CGr\u00FC\u00DFe "
        "Gr\u00FC\u00DFe Gr\u00FC\u00DFe Gr\u00FC\u00DFe\u2026\u201D) alone would need "
            + WideToUtf8Lossy(GroupedDigits(twoLines + 69998)) + ".");
    EXPECT_FALSE(BuildSwfMovie(lines, target, -1, false, &built));
    EXPECT_NE(built.error.find(L"and not even its first text fits."), std::wstring::npos)
        << WideToUtf8Lossy(built.error);
    EXPECT_TRUE(NoneBuilt(lines));
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

// A background picture is two characters more when the build draws it, and
// none when the build leaves it out: so it is counted before any text is
// built, in what the movie needs and in how many of its first texts fit.
TEST_F(BuildCapacity, ABackgroundPictureIsCountedWhenTheBuildWillDrawIt)
{
    auto characters = [this](text_data& doc) { return Characters(doc); };
    const std::filesystem::path movie = dir / "Grüße.swf";
    const Path target(Utf8ToWide(movie.string()));
    const std::filesystem::path pictures = scratch.File("pictures");
    std::filesystem::create_directories(pictures);
    const std::filesystem::path png = pictures / "Grüße.png";
    std::filesystem::copy_file(std::filesystem::path(QUILLET_SOURCE_DIR) / "resources/icons/1002.png", png);
    const std::filesystem::path text = pictures / "Grüße.jpg";
    WriteWhole(text.string(), "no picture");
    auto setPicture = [](text_data& doc, const std::filesystem::path& file, std::uint32_t format) {
        doc.SetImageUse(true);
        doc.SetImageSource(Path(Utf8ToWide(file.string())));
        doc.SetImageFormat(format);
        doc.SetImageWidth(24);
        doc.SetImageHeight(24);
    };
    const std::string more = " How many texts a movie can take depends on their effects and letters.";

    // Texts of 65534 characters and the picture's two.
    text_data over;
    ASSERT_NO_FATAL_FAILURE(FillTo(over, 20, 65534, characters));
    setPicture(over, png, kBgImageLossless24);
    SwfBuildResult built;
    EXPECT_FALSE(BuildSwfMovie(over, target, -1, false, &built));
    EXPECT_EQ(WideToUtf8Lossy(built.error),
        "The movie needs more than the 65535 characters a movie can hold: with its 20 texts it would need 65,536, "
        "and only its first 19 texts fit in one movie."
            + more);
    EXPECT_TRUE(NoneBuilt(over));
    EXPECT_EQ(Files(), std::vector<std::string>{});

    // Nineteen texts of 65533 characters and the picture fit, a twentieth
    // text does not.
    text_data oneText, twoTexts;
    AddLines(oneText, 2);
    AddLines(twoTexts, 2);
    AddLines(twoTexts, 2);
    const std::uint64_t twoLines = characters(twoTexts) - characters(oneText);
    text_data full;
    ASSERT_NO_FATAL_FAILURE(FillTo(full, 19, 65533, characters));
    setPicture(full, png, kBgImageLossless24);
    AddLines(full, 2);
    EXPECT_FALSE(BuildSwfMovie(full, target, -1, false, &built));
    EXPECT_EQ(WideToUtf8Lossy(built.error),
        "The movie needs more than the 65535 characters a movie can hold: with its 20 texts it would need "
            + WideToUtf8Lossy(GroupedDigits(65535 + twoLines)) + ", and only its first 19 texts fit in one movie."
            + more);
    EXPECT_TRUE(NoneBuilt(full));
    EXPECT_EQ(Files(), std::vector<std::string>{});
    ASSERT_TRUE(full.RemoveItem(19));
    ASSERT_TRUE(BuildSwfMovie(full, target, -1, false, &built)) << WideToUtf8Lossy(built.error);
    EXPECT_EQ(built.characters, 65535u);
    std::filesystem::remove(movie);

    // Texts of 65535 characters and a picture the build leaves out: the
    // count passes, as the build does, which notes what it left out.
    text_data left;
    ASSERT_NO_FATAL_FAILURE(FillTo(left, 20, 65535, characters));
    const struct {
        std::filesystem::path file;
        std::uint32_t format;
    } leftOut[] = {
        {text, kBgImageJpeg}, {pictures / "gone.png", kBgImageLossless24}, {png, kBgImageLossless8 + 1},
        {png, kBgImageJpegImportData}, // a PNG holds no JPEG data
    };
    // The refusal reads the picture only when its two characters count: it
    // gives what the count that always reads it gives, for a project that
    // fits and for one whose figures the picture would change.
    for (const auto& c : leftOut) {
        setPicture(left, c.file, c.format);
        EXPECT_EQ(WideToUtf8Lossy(SwfCharacterRefusal(left)), "") << c.file << " " << c.format;
        EXPECT_EQ(CountSwfCharacters(left, -1, false).needed, 65535u) << c.file << " " << c.format;
    }
    const RunNotes notes;
    ASSERT_TRUE(BuildSwfMovie(left, target, -1, false, &built)) << WideToUtf8Lossy(built.error);
    EXPECT_EQ(built.characters, 65535u);
    ASSERT_EQ(notes.Notes().size(), 1u);
    EXPECT_NE(notes.Notes()[0].find(L"was left out of the movie"), std::wstring::npos)
        << WideToUtf8Lossy(notes.Notes()[0]);
    std::filesystem::remove(movie);
    AddLines(left, 2);
    for (const auto& c : leftOut) {
        setPicture(left, c.file, c.format);
        EXPECT_EQ(WideToUtf8Lossy(SwfCharacterRefusal(left)),
            "The movie needs more than the 65535 characters a movie can hold: with its 21 texts it would need "
                + WideToUtf8Lossy(GroupedDigits(65535 + twoLines)) + ", and only its first 20 texts fit in one movie."
                + more)
            << c.file << " " << c.format;
    }
}

TEST_F(BuildCapacity, ADocumentOfAllTheClassesItsReferencesNameIsWrittenAndOneMoreIsRefusedBeforeAnythingIsBuilt)
{
    // The class after the document's symbols (three classes of its own
    // before it) is the last a reference names: 32763 symbols fit.
    auto symbols = [](text_data& doc) -> std::uint64_t {
        const std::unique_ptr<FlaDocument> fla = BuildFlaDocument(doc, 7);
        EXPECT_NE(fla, nullptr);
        EXPECT_TRUE(fla && fla->bitmaps.empty() && fla->sounds.empty());
        return fla ? fla->symbols.size() : 0;
    };
    const std::filesystem::path file = dir / "Grüße.fla";
    const Path target(Utf8ToWide(file.string()));

    // A twentieth text with a letter of its own after nineteen that take
    // 32763 symbols: refused before any text is built, and its first 19
    // texts are what fits, since a document of them alone holds none of
    // that letter's symbols.
    text_data full;
    ASSERT_NO_FATAL_FAILURE(FillTo(full, 19, 32763, symbols));
    text_data grusse, omega;
    AddLines(grusse, 2);
    AddLines(omega, 2);
    AddLines(omega, 2, L"\u03A9");
    const std::uint64_t omegaText = symbols(omega) - symbols(grusse);
    AddLines(full, 2, L"\u03A9");
    std::wstring why;
    EXPECT_FALSE(ExportFla(full, target, 7, &why));
    EXPECT_EQ(WideToUtf8Lossy(why),
        "The document cannot be written: too many classes and objects in one stream for a class reference, which "
        "names at most 32766. With its 20 texts it would need to name "
            + WideToUtf8Lossy(GroupedDigits(32766 + omegaText))
            + ", and only its first 19 texts fit in one document. How many texts a document can take depends on "
              "their effects.");
    EXPECT_TRUE(NoneBuilt(full));
    EXPECT_EQ(Files(), std::vector<std::string>{});

    // Those 19 texts are written.
    ASSERT_TRUE(full.RemoveItem(19));
    ASSERT_TRUE(ExportFla(full, target, 7, &why)) << WideToUtf8Lossy(why);
    // The writers, which check every class reference before the disk sees
    // it, wrote the compound file.
    const std::string bytes = playertest::Slurp(file);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    std::filesystem::remove(file);

    text_data over;
    ASSERT_NO_FATAL_FAILURE(FillTo(over, 20, 32764, symbols));
    for (int version : {5, 7}) {
        EXPECT_FALSE(ExportFla(over, target, version, &why)) << version;
        EXPECT_EQ(WideToUtf8Lossy(why),
            "The document cannot be written: too many classes and objects in one stream for a class reference, which "
            "names at most 32766. With its 20 texts it would need to name 32,767, and only its first 19 texts fit in "
            "one document. How many texts a document can take depends on their effects.")
            << version;
        EXPECT_NE(FlaWriterError().find("for a class reference"), std::string::npos);
    }
    EXPECT_TRUE(NoneBuilt(over));
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

} // namespace
